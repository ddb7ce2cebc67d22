#pragma once
#include <QByteArray>
#include <optional>

namespace files {

// Raw DEFLATE (no zlib or gzip wrapper, 32 KB window, default level).
QByteArray rawDeflate(const QByteArray& plain);

// Inflates one raw DEFLATE stream. Returns nothing when the data is not a
// complete stream or would inflate to more than maxOutput bytes, so a damaged
// or hostile file can neither crash the reader nor exhaust memory.
std::optional<QByteArray> rawInflate(const QByteArray& compressed, qsizetype maxOutput);

} // namespace files
