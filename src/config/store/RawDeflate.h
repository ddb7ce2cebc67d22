#pragma once
#include <QByteArray>

// The store keeps its entries as raw DEFLATE streams (platform/RawDeflate.h);
// these raise ECompoundFileError where the store needs an error.
namespace store {

QByteArray rawDeflate(const QByteArray& data);

// Inflates one stream that must give exactly `expectedSize` bytes; output is
// never grown past that size. Damaged data raises ECompoundFileError.
QByteArray rawInflateExact(const QByteArray& compressed, qint64 expectedSize);

} // namespace store
