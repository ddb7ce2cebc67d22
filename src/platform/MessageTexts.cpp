/*
 * Maps a message number to its text in one of two ways: an installed source answers every number,
 * or, until one is installed, a built-in table gives the English of the program's own texts and
 * any other number comes out as its digits. The table is indexed from own_text::First, so its
 * order must follow the own_text enumeration exactly. setMessageTextSource replaces the source at
 * any time, and an empty function brings back the built-in behaviour. ownTextEnglish reads only
 * the table and never asks the source, so it gives the English whether or not a source is
 * installed.
 */
#include "platform/MessageTexts.h"

#include <array>

namespace platform {

namespace {

// Entry i is the English of own text First + i. For example, own_text::HexDigitsOnly is First + 3
// = 371, so it reads entry 3. A new text must go in at the same position as its enumerator, just
// before End; otherwise every later number shows its neighbour's text. Each "%s" is filled in turn
// by the two-argument messageText, so the count and order of "%s" in a text must match the values
// its callers pass.
constexpr const char* English[] = {
    "The panel that called reports no access code.\nOpen its memory functions with this configuration's site code?",
    "The panel will take this access code in place of its own. Change the panel's access code?",
    "Invalid Phone Number [%s]\nA phone number holds digits and # * - W = only.",
    "'0-9' and 'A-F' Only!",
    "the file is in use by another program",
    "not a regular file",
    "the file is too large",
    "%s could not be read whole. It was kept as %s, and the log goes on from its readable part.",
    "Store entry \"%s\" could not be read; it was kept as %s and built-in defaults replace it",
    "Store entry \"%s\" could not be read nor kept (%s); it is left in the store",
    "the log is too large",
    "the log is damaged",
    "the log cannot be read",
    "the log cannot be compressed",
    "%s cannot be opened: %s.\nChoose another port in Communications > Source, or name the device of %s in %s, "
    "section [Ports] (for example %s=/dev/ttyUSB0).",
    "%s was lost: %s",
    "The serial port %s was lost: %s.\nThe session has ended. Reconnect the device and press Start to open the port "
    "again, or choose another port in Communications > Source.",
    "The read from the panel (VQ >> PC) was not completed.",
    "The write to the panel (PC >> VQ) was not completed: the panel may hold part of the new configuration. "
    "Write it again.",
    "The retrieval of the panel's events was not completed.",
    "The panel stopped answering.",
    "'%s' is not a valid integer value",
    "The configuration is still being printed. Print again when it has finished.",
    "Permission denied: %s - ask for access to the device",
    "Permission denied: %s belongs to group \"%s\" - add your user to it (sudo usermod -aG %s $USER) and log in again",
    "value out of range",
    "invalid character",
    "incomplete entry",
    "Cannot write the store entry %s",
    "Compression failed",
    "Cannot open file \"%s\". The system cannot find the file specified.",
    "Cannot open file \"%s\". %s",
    "the device closed the line",
    "Invalid file name \"%s\"",
    "Cannot open file \"%s\": %s",
    "Cannot write \"%s\": %s",
    "Compound file is not open",
    "\"%s\" is not used and is left as it is: %s",
    "cannot read it",
    "Its content is too large: unpacked, it would exceed %s KB.",
    "It cannot be read.",
    "its header names no known language",
    "its header has no three-letter code",
    "\"%s\" is not in the Language menu: %s",
    "a modem name holds a control character",
    "a modem string holds a zero byte",
    "Line %s: %s, nothing was imported",
    "%s - %s (try %s of %s)",
    "no answer",
    "The call was lost (%s)",
    "The modem lost the call.",
    "Permission denied: %s is not accessible to this user, only to root - grant it with a udev rule that gives it "
    "to the group \"%s\" (a file in /etc/udev/rules.d holding KERNEL==\"%s\", GROUP=\"%s\", MODE=\"0660\") "
    "and join that group (sudo usermod -aG %s $USER)",
    "\"%s\" was changed by another program since it was opened. Nothing was written to it.",
    "Open it again and go on with what it holds now?",
    "%s is in use by another program (another copy of this one, or a terminal program)",
    "Check that the modem is on %s, the port named in Communications > Source, that its cable is plugged in and "
    "that it is switched on.",
    "%s is already running on this display (%s): it was brought to the front.",
    "%s is already running on this display (process %s), but it shows no window.\n"
    "Wait for it to end, or end it (kill %s) and start the program again.",
    "%s is already running on this display (process %s), but it does not answer.\n"
    "Wait for it to end, or end it (kill %s) and start the program again.",
    "The printer could not start the printout.",
    "The printer could not start a new page; the printout is incomplete.",
    "The printer could not finish the printout.",
    "Compound file is damaged: %s",
    "allocation table has a wrong length",
    "allocation table entry %s points outside the table",
    "a chain starts outside the allocation table",
    "a chain loops back on itself",
    "a chain leaves the allocation table",
    "a chain runs into a free block",
    "two directory records share the number %s",
    "entry \"%s\" has a negative size",
    "the directory does not start with the root folder",
    "entry \"%s\" names no earlier folder as its parent",
    "folders nest too deeply",
    "the directory holds no root folder",
    "the name \"%s\" appears twice in one folder",
    "the file is cut short",
    "block size %s is not supported",
    "the allocation table's chain loops back on itself",
    "the allocation table's chain cannot be followed",
    "the directory has no blocks",
    "the blocks of \"%s\" do not match its size",
    "the allocation table shares a block with another chain",
    "the directory shares a block with another chain",
    "\"%s\" shares a block with another chain",
    "entry data is larger than %s bytes",
    "entry data cannot be inflated",
    "Folders nest too deeply",
    "Block size %s is not supported",
    "Entry size %s does not match its %s bytes",
    "Cannot read the entry's data",
    "\"%s\" is a folder",
    "Cannot write the entry's content",
    "Cannot compress the entry",
    "Unknown Event %s",
    "Invalid Date",
    "Invalid Time",
    "Operator list missing or unreadable - built-in logins recreated",
    "%s - lost",
    "%s is ending on this display (process %s) and has not ended yet.\n"
    "Start the program again once it has ended.",
    "the store was opened again with what it holds now, and nothing was written into it",
    "what the program holds of it was not read from the store as it is now",
    "the file is not open",
    "cannot write %s",
    "cannot open %s",
    "there is no space left on the disk",
    "permission denied",
    "the disk is read-only",
    "the file would exceed the size this user may write",
    "the disk quota is used up",
    "no such file or folder",
    "a part of the path is not a folder",
    "it is a folder",
    "input/output error",
    "the name is too long",
    "too many files are open",
    "the file exists already",
    "the file or device is busy",
    "no such device",
    "system error %s (%s)",
    "the device is open already",
    "the device is not open",
    "cannot write to the device",
    "cannot read from the device",
    "the device is no longer there",
    "the device does not take this setting",
    "the device did not answer in time",
    "the operation failed",
    "\"%s\" was changed by another program since it was opened. Nothing was read from it.",
    "your login \"%s\" is not in the store as it is now, so your new password was not saved; the store gives "
    "you no rights until you log in with a login it holds",
    "Message %s",
    "The read from the panel (VQ >> PC) was stopped before it was completed: the configuration on show is still "
    "the one held before the read.",
    "the file is read-only",
    "\"%s\" is in a folder whose file system cannot replace a file in one checked step (as on some network "
    "and FUSE folders): a change another program makes to it at the very moment of a save may be written over.",
    "\"%s\" was changed by another program during this save.",
    "\"%s\" could not be read to check it during this save: %s.",
    "The file that was in its place could not be put back (%s): \"%s\" holds this save now, and that file is "
    "kept as \"%s\".",
    "A file that was in its place during the save is kept as \"%s\".",
    "Its file could not be put back in its place (%s) and is kept as \"%s\".",
    "A save that was cut short had left \"%s\" as \"%s\": it is back in its place, as it was before that save.",
    "Store entry \"%s\" could not be read (%s): it is left in the store as it is, and nothing is written in its "
    "place.",
    "the file ended before the size it had when it was read (another copy may be saving it, or its network or "
    "FUSE folder served it out of date); nothing was changed, open it again in a moment",
    "the file ends before the blocks its own table names, and it still did when looked at again (another copy may "
    "be saving it, or its network or FUSE folder serves an out-of-date size); nothing was changed, open it again in "
    "a moment",
    "the file cannot be moved to another disk or mount",
    "the connection to the folder's server or FUSE program is lost",
    "the connection to the folder's server was broken off",
    "the connection to the folder's server was reset",
    "the folder's server did not answer in time",
    "the file on the network folder is no longer the one opened",
    "the folder's file system does not support this operation",
};
// Catches only a text that is missing or extra; two texts swapped, or a text inserted in the wrong
// place, still compile and show the wrong words.
static_assert(std::size(English) == own_text::End - own_text::First, "one English text per own text");

// The installed source, returned by reference so setMessageTextSource can assign to it; an empty
// std::function means no source is installed.
std::function<QString(int)>& source()
{
    // A function-local static is built on its first use, so the source exists whenever messageText
    // or setMessageTextSource is first called, whatever the order in which other statics start.
    static std::function<QString(int)> s;
    return s;
}

} // namespace

// Looks up the built-in table alone; an installed source plays no part here.
const char* ownTextEnglish(int n)
{
    // Numbers below First belong to the message table's designed texts and have no built-in
    // English, and End is one past the last text. So 367 and End both give nullptr, while 368
    // gives entry 0.
    if (n < own_text::First || n >= own_text::End)
        return nullptr;
    // Subtracting First turns the own-text number into a zero-based index: First + 3 reads
    // English[3].
    return English[n - own_text::First];
}

// An installed source answers for every number, own texts included. The built-in English therefore
// shows only while no source is set, unless the source itself calls ownTextEnglish.
QString messageText(int n)
{
    // The std::function's bool test is false only when it is empty, so a source that was installed
    // and then cleared falls through to the built-in path below.
    if (source())
        return source()(n);
    const char* english = ownTextEnglish(n);
    // The table's bytes are read as Latin-1, one character per byte, so UTF-8 added to a text
    // would show as several wrong characters. A number with no English and no source comes out as
    // its digits: messageText(41) gives "41".
    return english ? QString::fromLatin1(english) : QString::number(n);
}

void setMessageTextSource(std::function<QString(int)> s)
{
    // The function is moved into the static source. Passing an empty function uninstalls the
    // source, so own texts read as English again and other numbers as digits.
    source() = std::move(s);
}

} // namespace platform
