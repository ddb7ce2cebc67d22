/*
 * Keeps up to MaxEntries named modem entries and converts them to and from two text forms. The
 * stored form is a selected-index line, FieldCount lines per entry and a closing zero byte. The
 * INI form has one section per entry. StringFields ties fields 1 to 16 to ModemInfo members,
 * export keys and widths, and field 0 is the name. importIni works on copies and commits only when
 * importInto accepts the whole file.
 */
#include "link/modem/ModemTable.h"
#include "platform/CodePage.h"
#include "platform/MessageTexts.h"

#include <QList>

#include <algorithm>

namespace panellink {
namespace {

// Fields 1 to 16 in table order, with their export keys.
struct StringField {
    QString ModemInfo::*member;
    const char* key;
    // The longest text the field keeps; takeStrings and importInto cut values to it.
    int width;
};
const StringField StringFields[16] = {
    {&ModemInfo::InitCmd, "Initialize", ModemInfo::CommandWidth},
    {&ModemInfo::DialCmd, "Dial", ModemInfo::CommandWidth},
    {&ModemInfo::DialTerm, "DialSuffix", ModemInfo::CommandWidth},
    {&ModemInfo::DialCncl, "CancelDial", ModemInfo::CommandWidth},
    {&ModemInfo::HangupPrefix, "HangupPrefix", ModemInfo::CommandWidth},
    {&ModemInfo::Hangup, "Hangup", ModemInfo::CommandWidth},
    {&ModemInfo::Config, "Configure", ModemInfo::ConfigureWidth},
    {&ModemInfo::Answer, "Answer", ModemInfo::CommandWidth},
    {&ModemInfo::OKMsg, "mOK", ModemInfo::ResponseWidth},
    {&ModemInfo::Connect, "mCONNECT", ModemInfo::ResponseWidth},
    {&ModemInfo::Busy, "mBUSY", ModemInfo::ResponseWidth},
    {&ModemInfo::Voice, "mVOICE", ModemInfo::ResponseWidth},
    {&ModemInfo::Carrier, "mNOCARRIER", ModemInfo::ResponseWidth},
    {&ModemInfo::Tone, "mNODIALTONE", ModemInfo::ResponseWidth},
    {&ModemInfo::Error, "mERROR", ModemInfo::ResponseWidth},
    {&ModemInfo::Ring, "mRING", ModemInfo::ResponseWidth},
};
// The four time-out keys, indexed as ModemTimeouts. Export writes them and import reads them
// through the separate time-outs argument, not through an entry's fields.
const char* const TimeoutKeys[4] = {"DialTimeout", "ModemCommandTimeout", "CallbackDelay", "FaxDefeatTimer"};
const char* const DefaultTimeouts[4] = {"120", "1", "5", "6"};
// A time-out field holds at most three digits.
constexpr int TimeoutWidth = 3;
constexpr int NameWidth = 255;

bool isControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

QList<QByteArray> textLines(const QByteArray& text)
{
    // Splits at line feeds and drops one trailing CR per line, so CRLF and LF text read alike; a
    // final line feed adds no empty last line.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

int ModemTable::fieldWidth(int field)
{
    if (field >= 1 && field <= 16)
        return StringFields[field - 1].width;
    // Field 0 is the name; any other index outside 1 to 16 gets the time-out width.
    return field == 0 ? NameWidth : TimeoutWidth;
}

void ModemTable::putStrings(ModemEntry& e, const ModemInfo& info)
{
    for (int i = 0; i < 16; ++i)
        e.fields[i + 1] = platform::textToBytes(info.*StringFields[i].member);
}

void ModemTable::takeStrings(const ModemEntry& e, ModemInfo& info)
{
    for (int i = 0; i < 16; ++i)
        info.*StringFields[i].member = platform::bytesToText(e.fields[i + 1]).trimmed().left(StringFields[i].width);
}

ModemTable ModemTable::defaults(const QString& defaultName)
{
    ModemTable t;
    ModemEntry e;
    e.fields[0] = platform::textToBytes(defaultName);
    putStrings(e, ModemInfo{});
    for (int i = 0; i < 4; ++i)
        e.fields[17 + i] = DefaultTimeouts[i];
    t.entries_.push_back(e);
    t.selected_ = 0;
    return t;
}

std::optional<ModemTable> ModemTable::parse(const QByteArray& entry, const QString& defaultName)
{
    const qsizetype zero = entry.indexOf('\0');
    // Only the bytes before the first zero are read, and at most MaxEntryBytes of them.
    const QList<QByteArray> lines = textLines(entry.left(zero < 0 ? MaxEntryBytes : std::min<qsizetype>(zero, MaxEntryBytes)));
    // At least 21 lines are needed, the selection line and twenty more; anything shorter is not a
    // table.
    if (lines.size() <= 20)
        return std::nullopt;
    ModemTable t;
    // Each entry takes FieldCount consecutive lines after the selection line. A trailing partial
    // entry and anything past MaxEntries are dropped.
    for (qsizetype at = 1; at + ModemEntry::FieldCount <= lines.size() && t.count() < MaxEntries;
         at += ModemEntry::FieldCount) {
        ModemEntry e;
        for (int f = 0; f < ModemEntry::FieldCount; ++f)
            e.fields[f] = lines[at + f];
        if (t.entries_.empty() && e.fields[0].isEmpty())
            e.fields[0] = platform::textToBytes(defaultName);
        t.entries_.push_back(e);
    }
    if (t.entries_.empty())
        return std::nullopt;
    bool ok = false;
    const int stored = lines[0].trimmed().toInt(&ok);
    // A selection line that is not a number selects 0, and an out-of-range one is clamped, so 9
    // with three entries selects 2.
    t.select(ok ? stored : 0);
    return t;
}

QByteArray ModemTable::serialize() const
{
    // Writes the form parse reads: the selection, then every field of every entry, each ended by
    // CRLF, then the closing zero.
    QByteArray out = QByteArray::number(selected_) + "\r\n";
    for (const ModemEntry& e : entries_)
        for (const QByteArray& f : e.fields)
            out += f + "\r\n";
    out += '\0';
    return out;
}

void ModemTable::select(int index)
{
    // selected_ is -1 only while there are no entries; otherwise it stays within 0 to count()-1.
    if (entries_.empty())
        selected_ = -1;
    else
        selected_ = std::clamp(index, 0, count() - 1);
}

int ModemTable::indexOf(const QByteArray& name) const
{
    for (int i = 0; i < count(); ++i)
        if (entries_[i].name() == name)
            return i;
    return -1;
}

bool ModemTable::add(const QByteArray& name, const ModemEntry& values)
{
    // A name already present is overwritten in place and keeps the current selection. A new name
    // is appended and selected, unless the table is full.
    const int existing = indexOf(name);
    if (existing >= 0) {
        replace(existing, name, values);
        return true;
    }
    if (count() >= MaxEntries)
        return false;
    entries_.push_back(values);
    entries_.back().fields[0] = name;
    selected_ = count() - 1;
    return true;
}

void ModemTable::replace(int index, const QByteArray& name, const ModemEntry& values)
{
    if (index < 0 || index >= count())
        return;
    entries_[index] = values;
    entries_[index].fields[0] = name;
}

void ModemTable::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    entries_.erase(entries_.begin() + index);
    // After a removal the last entry is selected, or -1 when none is left.
    select(count() - 1);
}

QByteArray ModemTable::exportIni(const ModemTimeouts& timeouts) const
{
    QByteArray out;
    for (const ModemEntry& e : entries_) {
        out += "[" + e.name() + "]\n\n";
        for (int i = 0; i < 16; ++i)
            out += QByteArray(StringFields[i].key) + "=" + e.fields[i + 1] + "\n";
        for (int i = 0; i < 4; ++i)
            out += QByteArray(TimeoutKeys[i]) + "=" + timeouts[i].toLatin1() + "\n";
        out += "\n";
    }
    return out;
}

std::optional<ModemImportRefusal> ModemTable::importIni(const QByteArray& text, ModemTimeouts& timeouts,
                                                    const QString& defaultName)
{
    // Taken into copies, so that a refused file leaves the table and the time-outs as they were.
    ModemTable t = *this;
    ModemTimeouts read = timeouts;
    if (auto refusal = t.importInto(text, read, defaultName))
        return refusal;
    *this = std::move(t);
    timeouts = read;
    return std::nullopt;
}

std::optional<ModemImportRefusal> ModemTable::importInto(const QByteArray& text, ModemTimeouts& timeouts,
                                                     const QString& defaultName)
{
    // String keys before any section header go to the first existing entry, or are dropped when
    // the table is empty. Time-out keys apply wherever they appear.
    int current = entries_.empty() ? -1 : 0;
    bool skippingSection = false;
    int lineNumber = 0;
    for (const QByteArray& line : textLines(text)) {
        ++lineNumber;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray raw = line.mid(1, close < 0 ? -1 : close - 1);
            // A name is one line of the store entry, ended by its zero byte:
            // a control character would not read back as it was taken.
            if (std::any_of(raw.begin(), raw.end(), [](char c) { return isControl(c); }))
                return ModemImportRefusal{lineNumber, platform::messageText(platform::own_text::ModemNameControl)};
            // Only a first entry's empty name reads back as defaultName: it is
            // taken as that. A later section without a name is an entry of its own.
            const QByteArray name =
                raw.isEmpty() && entries_.empty() ? platform::textToBytes(defaultName) : raw.left(NameWidth);
            // A section naming an existing entry updates that entry rather than adding a
            // duplicate.
            current = indexOf(name);
            skippingSection = false;
            if (current < 0 && count() < MaxEntries) {
                ModemEntry e;
                e.fields[0] = name;
                entries_.push_back(e);
                current = count() - 1;
            } else if (current < 0) {
                skippingSection = true; // a ninth entry: ignored with its keys
            }
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || skippingSection)
            continue;
        const QByteArray key = line.left(eq);
        // A zero byte in a value would end the stored entry early when parse reads it back, so the
        // file is refused at this line.
        if (line.indexOf('\0', eq + 1) >= 0)
            return ModemImportRefusal{lineNumber, platform::messageText(platform::own_text::ModemStringZero)};
        const QByteArray value = line.mid(eq + 1);
        // Unknown keys are ignored, and a value longer than its field's width is cut to that
        // width.
        for (int i = 0; i < 16; ++i)
            if (key == StringFields[i].key && current >= 0)
                entries_[current].fields[i + 1] = value.left(StringFields[i].width);
        for (int i = 0; i < 4; ++i)
            if (key == TimeoutKeys[i])
                timeouts[i] = QString::fromLatin1(value.left(TimeoutWidth));
    }
    if (selected_ < 0)
        select(0);
    return std::nullopt;
}

} // namespace panellink
