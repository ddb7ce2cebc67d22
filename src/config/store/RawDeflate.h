#pragma once
#include <QByteArray>

// Raw DEFLATE streams (no zlib or gzip header) as the store keeps its entries.
namespace store {

QByteArray rawDeflate(const QByteArray& data);

// Inflates one stream that must give exactly `expectedSize` bytes; output is
// never grown past that size. Damaged data raises ECompoundFileError.
QByteArray rawInflateExact(const QByteArray& compressed, qint64 expectedSize);

} // namespace store
