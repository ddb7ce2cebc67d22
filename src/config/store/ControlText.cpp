/*
 * Moves a control's text between a stream and a byte array, ending it with one NUL, and keeps both
 * directions within the same 65535-byte bound.
 */
#include "config/store/ControlText.h"

#include <QIODevice>

namespace store {

ControlTextRead readControlText(QIODevice& stream)
{
    ControlTextRead result;
    result.text.reserve(256);
    char c = 0;
    for (int read = 0; read < kControlTextBuffer && stream.getChar(&c); ++read) {
        if (c == 0) {
            result.complete = true;
            return result;
        }
        result.text.append(c);
    }
    return result;
}

bool writeControlText(const QByteArray& text, QIODevice& stream)
{
    // A text of 65534 bytes plus its NUL just fits what the reader takes.
    if (text.size() >= kControlTextBuffer || text.contains('\0'))
        return false;
    QByteArray bytes = text;
    bytes.append('\0');
    return stream.write(bytes) == bytes.size();
}

} // namespace store
