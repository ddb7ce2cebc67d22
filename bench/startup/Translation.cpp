/*
 * Builds the bytes of a .qm translation file in memory. Each message becomes tagged fields in a
 * messages block, and its source text's hash is paired with the message's offset. The sorted pairs
 * form the hash block, which goes before the messages.
 */
#include "Translation.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

namespace startupbench {

namespace {

const unsigned char Magic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
// Blocks of the file, and the tags of a message's fields.
constexpr char HashesBlock = 0x42, MessagesBlock = 0x69;
constexpr char EndTag = 1, TranslationTag = 3, SourceTextTag = 6, ContextTag = 7, CommentTag = 8;

// Appends big-endian: 0x00000102 appends the bytes 00 00 01 02.
void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// A field is its tag byte, its length as 32 bits, then its bytes: tag 6 with "ab" gives 06 00 00
// 00 02 61 62.
void putField(QByteArray& out, char tag, const QByteArray& bytes)
{
    out.append(tag);
    put32(out, quint32(bytes.size()));
    out.append(bytes);
}

// The hash a lookup computes over the source text and the comment (none here).
quint32 elfHash(const QByteArray& text)
{
    quint32 h = 0;
    for (const char c : text) {
        h = (h << 4) + quint8(c);
        if (const quint32 g = h & 0xf0000000u) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    // Each character shifts in four bits and any top bits fold back down, so "A" gives 0x41. An
    // empty text would hash to 0 and gives 1 instead.
    return h ? h : 1;
}

} // namespace

QByteArray qmFile(const std::vector<Message>& messages)
{
    QByteArray body;
    std::vector<std::pair<quint32, quint32>> hashes; // hash, offset of the message
    for (const Message& m : messages) {
        // The offset counts from the start of the messages block's body, where this message
        // begins.
        hashes.emplace_back(elfHash(m.source), quint32(body.size()));
        QByteArray utf16(m.translation.size() * 2, Qt::Uninitialized);
        // Two bytes a UTF-16 code unit, high byte first: "ab" becomes 00 61 00 62.
        qToBigEndian<quint16>(m.translation.utf16(), m.translation.size(), utf16.data());
        putField(body, TranslationTag, utf16);
        putField(body, SourceTextTag, m.source);
        putField(body, CommentTag, QByteArray());
        putField(body, ContextTag, m.context);
        body.append(EndTag);
    }
    std::sort(hashes.begin(), hashes.end());
    QByteArray table;
    for (const auto& [hash, offset] : hashes) {
        put32(table, hash);
        put32(table, offset);
    }
    QByteArray file(reinterpret_cast<const char*>(Magic), sizeof Magic);
    file.append(HashesBlock);
    put32(file, quint32(table.size()));
    file.append(table);
    file.append(MessagesBlock);
    put32(file, quint32(body.size()));
    file.append(body);
    return file;
}

} // namespace startupbench
