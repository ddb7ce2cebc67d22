#pragma once
// The translation a plain Qt program loads at its start: a .qm file, as
// lrelease makes it from the texts its sources look up, one message a text
// (its context, its source text and its translation).
#include <QByteArray>
#include <QString>

#include <vector>

namespace startupbench {

struct Message {
    QByteArray context, source;
    QString translation;
};

// The bytes of a .qm file holding the messages: the magic number, the hash
// table that a lookup searches and the messages it points at.
QByteArray qmFile(const std::vector<Message>& messages);

} // namespace startupbench
