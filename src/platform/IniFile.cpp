#include "platform/IniFile.h"
#include "platform/MessageTexts.h"

#include "platform/CodePage.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Profile files are small; a larger one is damaged or not ours.
constexpr qint64 MaxIniFileSize = 16 * 1024 * 1024;

QByteArray latin(const QString& s)
{
    return textToBytes(s).trimmed();
}

// A profile line cannot hold a line break, so a value's line breaks are
// written in the character notation "#13" (CR) and "#10" (LF): a Windows line
// break reads "#13#10"; a "#" that would read as one of these is written
// "#35". Other programs, hand edits and the files written before hold "#13"
// and its like as plain text ("Unit #13", "ATDT*31#1012345"), so only a file
// that carries the mark section below is read in the notation. The mark is a
// section of its own, which profile readers look up by name only, so it
// stays with the file whatever order a tool gives the sections.
constexpr char EscapeMarkSection[] = "QMX64 Line Breaks";
constexpr char EscapeMarkKey[] = "Notation";
constexpr char EscapeMarkValue[] = "#13 CR, #10 LF, #35 #";
constexpr char LineFeedMark[] = "#10";
constexpr char ReturnMark[] = "#13";
constexpr char HashMark[] = "#35";
constexpr qsizetype MarkLength = 3;

bool markAt(const QByteArray& text, qsizetype at)
{
    const QByteArrayView rest = QByteArrayView(text).sliced(at);
    return rest.startsWith(LineFeedMark) || rest.startsWith(ReturnMark) || rest.startsWith(HashMark);
}

bool holdsLineBreak(const QByteArray& value)
{
    return value.contains('\n') || value.contains('\r');
}

QByteArray encodeValue(const QByteArray& value)
{
    if (!holdsLineBreak(value) && !value.contains('#'))
        return value;
    QByteArray out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\n')
            out += LineFeedMark;
        else if (c == '\r')
            out += ReturnMark;
        else if (c == '#' && markAt(value, i))
            out += HashMark;
        else
            out += c;
    }
    return out;
}

QByteArray decodeValue(const QByteArray& stored)
{
    if (!stored.contains('#'))
        return stored;
    QByteArray out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == '#' && markAt(stored, i)) {
            const char code = stored[i + 2];
            out += code == '0' ? '\n' : code == '3' ? '\r' : '#';
            i += MarkLength - 1;
        } else {
            out += stored[i];
        }
    }
    return out;
}

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray fold(const QByteArray& key)
{
    return key.toLower();
}

// Walks a profile file's lines: onSection(name) at each section header,
// onValue(key, value) at each "key=value" line, names and values trimmed.
// Blank lines, comments and lines without a key are skipped.
template <typename OnSection, typename OnValue>
void parseProfile(const QByteArray& bytes, OnSection onSection, OnValue onValue)
{
    bool inSection = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray t = line.trimmed();
        if (t.isEmpty() || t.startsWith(';'))
            continue;
        if (t.startsWith('[')) {
            const int end = t.indexOf(']');
            onSection((end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed());
            inSection = true;
            continue;
        }
        const int eq = t.indexOf('=');
        if (inSection && eq > 0)
            onValue(t.left(eq).trimmed(), t.mid(eq + 1).trimmed());
    }
}

bool isEscapeMark(const QByteArray& section)
{
    return sameName(section, EscapeMarkSection);
}

IniFile::ReadProblemReporter& readProblemReporter()
{
    static IniFile::ReadProblemReporter reporter;
    return reporter;
}

} // namespace

void IniFile::setReadProblemReporter(ReadProblemReporter reporter)
{
    readProblemReporter() = std::move(reporter);
}

bool IniFile::readWhole() const
{
    ensureLoaded();
    return readProblem_.isEmpty();
}

QString IniFile::readProblem() const
{
    ensureLoaded();
    return readProblem_;
}

const IniFile::Entry* IniFile::Section::find(const QByteArray& key) const
{
    const auto it = index.constFind(fold(key));
    return it == index.constEnd() ? nullptr : &entries[*it];
}

IniFile::Entry* IniFile::Section::find(const QByteArray& key)
{
    const auto it = index.constFind(fold(key));
    return it == index.constEnd() ? nullptr : &entries[*it];
}

void IniFile::Section::add(Entry entry)
{
    index.insert(fold(entry.key), entries.size());
    entries.append(std::move(entry));
}

void IniFile::Section::reindex()
{
    index.clear();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!index.contains(fold(entries[i].key)))
            index.insert(fold(entries[i].key), i);
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::~IniFile()
{
    if (dirty_)
        flush();
}

void IniFile::setFileName(const QString& path)
{
    if (dirty_)
        flush();
    path_ = path;
    loaded_ = false;
}

void IniFile::open()
{
    if (openCount_++ == 0)
        load();
}

void IniFile::close()
{
    if (openCount_ == 0)
        return;
    if (--openCount_ == 0) {
        if (dirty_)
            flush();
        loaded_ = false;
    }
}

bool IniFile::flush()
{
    if (!dirty_)
        return true;
    // What was read of it is not the file: writing that back would lose the rest.
    if (!readProblem_.isEmpty()) {
        lastError_ = readProblem_;
        return false;
    }
    QString error;
    if (!writeFileAtomically(path_, serialized(), &error)) {
        lastError_ = error.isEmpty() ? messageText(own_text::CannotWriteFile, {path_}) : error;
        return false;
    }
    dirty_ = false;
    lastError_.clear();
    return true;
}

void IniFile::load() const
{
    sections_.clear();
    escaped_ = false;
    loaded_ = true;
    readProblem_.clear();
    QByteArray bytes;
    if (path_.isEmpty() || !QFileInfo::exists(path_))
        return;
    QString why;
    if (!readWholeFile(path_, bytes, MaxIniFileSize, &why)) {
        readProblem_ = messageText(own_text::FileLeftUnused,
                                   {QDir::toNativeSeparators(path_),
                                    why.isEmpty() ? messageText(own_text::CannotReadIt) : why});
        if (readProblemReporter())
            readProblemReporter()(readProblem_);
        else
            qWarning("%s", qPrintable(readProblem_));
        return;
    }
    Section* current = nullptr;
    parseProfile(
        bytes,
        [&](const QByteArray& name) {
            current = nullptr;
            for (Section& s : sections_)
                if (sameName(s.name, name))
                    current = &s; // a repeated header continues the first one
            if (!current) {
                sections_.append(Section{name, {}, {}});
                current = &sections_.last();
            }
        },
        [&](const QByteArray& key, const QByteArray& value) {
            if (!current->find(key))
                current->add(Entry{key, value});
        });
    escaped_ = findSection(EscapeMarkSection) != nullptr;
}

void IniFile::ensureLoaded() const
{
    // A closed file is read afresh each time, so another writer's changes show.
    if (!isOpen() || !loaded_)
        load();
}

void IniFile::changed()
{
    dirty_ = true;
    if (!isOpen()) {
        flush();
        loaded_ = false;
    }
}

const IniFile::Section* IniFile::findSection(const QByteArray& name) const
{
    for (const Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QByteArray& name)
{
    for (Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

QByteArray IniFile::readBytes(const QString& section, const QString& key, const QByteArray& def) const
{
    ensureLoaded();
    if (const Section* s = findSection(latin(section))) {
        if (const Entry* e = s->find(latin(key)))
            return escaped_ ? decodeValue(e->value) : e->value;
    }
    return def;
}

void IniFile::writeBytes(const QString& section, const QString& key, const QByteArray& value)
{
    ensureLoaded();
    if (!escaped_ && holdsLineBreak(value))
        startEscaping();
    const QByteArray name = latin(section);
    Section* s = findSection(name);
    if (!s) {
        sections_.append(Section{name, {}, {}});
        s = &sections_.last();
    }
    const QByteArray k = latin(key);
    // Blanks around the value go, as a profile write drops them; its line
    // breaks stay, in their written form, at its ends too.
    const QByteArray v = (escaped_ ? encodeValue(value) : value).trimmed();
    if (Entry* e = s->find(k))
        e->value = v;
    else
        s->add(Entry{k, v});
    changed();
}

void IniFile::startEscaping()
{
    // What the file held read as plain text: in the notation it is written
    // so that it reads the same.
    for (Section& s : sections_)
        for (Entry& e : s.entries)
            e.value = encodeValue(e.value);
    Section mark{EscapeMarkSection, {}, {}};
    mark.add(Entry{EscapeMarkKey, EscapeMarkValue});
    sections_.prepend(std::move(mark));
    escaped_ = true;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    ensureLoaded();
    if (!valueExists(section, key))
        return def;
    return bytesToText(readBytes(section, key));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeBytes(section, key, textToBytes(value));
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QByteArray v = readBytes(section, key);
    if (v.isEmpty())
        return def;
    bool ok = false;
    int n = 0;
    if (v.startsWith("0x") || v.startsWith("0X"))
        n = v.mid(2).toInt(&ok, 16);
    else if (v.startsWith('$'))
        n = v.mid(1).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    return ok ? n : def;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeBytes(section, key, QByteArray::number(value));
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeBytes(section, key, value ? "1" : "0");
}

bool IniFile::sectionExists(const QString& section) const
{
    ensureLoaded();
    return findSection(latin(section)) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    ensureLoaded();
    const Section* s = findSection(latin(section));
    if (!s)
        return false;
    return s->find(latin(key)) != nullptr;
}

QStringList IniFile::sections() const
{
    ensureLoaded();
    QStringList out;
    for (const Section& s : sections_)
        if (!isEscapeMark(s.name))
            out << QString::fromLatin1(s.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    ensureLoaded();
    QStringList out;
    if (const Section* s = findSection(latin(section)))
        for (const Entry& e : s->entries)
            out << QString::fromLatin1(e.key);
    return out;
}

void IniFile::eraseSection(const QString& section)
{
    ensureLoaded();
    const QByteArray name = latin(section);
    const qsizetype before = sections_.size();
    sections_.removeIf([&](const Section& s) { return sameName(s.name, name); });
    if (sections_.size() != before)
        changed();
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    ensureLoaded();
    Section* s = findSection(latin(section));
    if (!s)
        return;
    const QByteArray k = latin(key);
    const qsizetype before = s->entries.size();
    s->entries.removeIf([&](const Entry& e) { return sameName(e.key, k); });
    if (s->entries.size() != before) {
        s->reindex();
        changed();
    }
}

QByteArray IniFile::serialized() const
{
    QByteArray out;
    bool first = true;
    for (const Section& s : sections_) {
        if (!first)
            out += "\r\n";
        first = false;
        out += '[' + s.name + "]\r\n";
        for (const Entry& e : s.entries)
            out += e.key + '=' + e.value + "\r\n";
    }
    return out;
}

IniFile::SectionValues IniFile::readSection(const QString& path, const QString& section)
{
    SectionValues out;
    QByteArray bytes;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return out;
    if (!readWholeFile(path, bytes, MaxIniFileSize, &out.readProblem)) {
        if (out.readProblem.isEmpty())
            out.readProblem = messageText(own_text::CannotReadIt);
        return out;
    }
    const QByteArray wanted = latin(section);
    bool inWanted = false, escaped = false;
    parseProfile(
        bytes,
        [&](const QByteArray& name) {
            inWanted = sameName(name, wanted);
            escaped = escaped || isEscapeMark(name);
        },
        [&](const QByteArray& key, const QByteArray& value) {
            if (inWanted && !out.values.contains(fold(key)))
                out.values.insert(fold(key), value);
        });
    if (escaped)
        for (QByteArray& value : out.values)
            value = decodeValue(value);
    return out;
}

std::optional<QByteArray> IniFile::SectionValues::value(const QString& key) const
{
    const auto it = values.constFind(fold(latin(key)));
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace platform
