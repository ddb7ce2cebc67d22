#pragma once
#include <QByteArray>

class QIODevice;

// A control's text inside a stream: its single-byte characters and one NUL.
namespace store {

constexpr int kControlTextBuffer = 65535; // bytes, the NUL included

struct ControlTextRead {
    QByteArray text;
    bool complete = false; // false: no NUL within the buffer or before the stream ended
};

// Reads from the stream's position up to and including the first NUL, never
// more than kControlTextBuffer bytes and never past the stream's end.
ControlTextRead readControlText(QIODevice& stream);

// Writes the text and one NUL. Refuses (writing nothing) a text the reader could
// not take back whole: one with a NUL in it or longer than the buffer allows.
bool writeControlText(const QByteArray& text, QIODevice& stream);

} // namespace store
