#pragma once
#include <QByteArray>

// The store keeps its entries as raw DEFLATE streams (platform/RawDeflate.h);
// these raise ECompoundFileError where the store needs an error.
namespace store {

QByteArray rawDeflate(const QByteArray& data);

// Inflates one whole stream of at most `maxBytes`; output is never grown past
// that cap. Damaged data, or more than the cap, raises ECompoundFileError.
QByteArray rawInflateBounded(const QByteArray& compressed, qint64 maxBytes);

} // namespace store
