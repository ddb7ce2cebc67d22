#include "platform/IniFile.h"
#include "platform/MessageTexts.h"

#include "platform/CodePage.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform {

namespace {

// Profile files are small; a larger one is damaged or not ours.
constexpr qint64 MaxIniFileSize = 16 * 1024 * 1024;

// Names of sections and keys go both ways by one rule, so that every name
// listed is found again: by the current code page, as the files always held
// them, except the bytes of a name that do not come back from their text
// that way (a byte the code page lacks, a broken double-byte sequence). Each
// of those stands as a character of its own, which no text converted from a
// code page holds: 0x80 to 0x9F as the control character of its value (as
// Windows lists the bytes 1252 lacks), any other as U+DC80 to U+DCFF. Every
// other byte of such a name keeps its letter.
constexpr char16_t NameByteBase = 0xDC00;

bool isNameByte(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x80 && u <= 0x9F) || (u >= NameByteBase + 0x80 && u <= NameByteBase + 0xFF);
}

QChar nameByte(unsigned char b)
{
    return b <= 0x9F ? QChar(char16_t(b)) : QChar(char16_t(NameByteBase + b));
}

QByteArray nameBytes(const QString& name)
{
    if (std::none_of(name.begin(), name.end(), isNameByte))
        return textToBytes(name).trimmed();
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isNameByte(name[i])) {
            out += textToBytes(name.mid(runStart, i - runStart));
            out += char(name[i].unicode() & 0xFF);
            runStart = i + 1;
        }
    out += textToBytes(name.mid(runStart));
    return out.trimmed();
}

QString nameText(const QByteArray& bytes)
{
    QString text = bytesToText(bytes);
    if (textToBytes(text) == bytes)
        return text;
    // Byte by byte, each letter that comes back from its text kept.
    text.clear();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const QString letter = b < 0x80 ? QString(QChar(b)) : bytesToText(QByteArray(1, c));
        const bool comesBack = letter.size() == 1 && !isNameByte(letter[0]) && textToBytes(letter) == QByteArray(1, c);
        text += comesBack ? letter : QString(nameByte(b));
    }
    if (nameBytes(text) == bytes)
        return text;
    // Letters that join or part across bytes: every byte above 0x7F stands alone.
    text.clear();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += b < 0x80 ? QChar(b) : nameByte(b);
    }
    return text;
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

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The form names are looked up by: ASCII letters in lower case, as they match.
QByteArray fold(QByteArrayView name)
{
    return name.toByteArray().toLower();
}

// A name given by a caller as the indexes hold it. The usual plain ASCII
// name without blanks around it is folded in one pass into the buffer, and
// the bytes returned lie there: a lookup allocates nothing.
using NameBuffer = QVarLengthArray<char, 128>;

QByteArray foldedName(const QString& name, NameBuffer& buffer)
{
    const qsizetype n = name.size();
    const auto plain = [](QChar c) { return c.unicode() < 0x80; };
    if (n == 0 || name.front().unicode() <= ' ' || name.back().unicode() <= ' '
        || !std::all_of(name.begin(), name.end(), plain))
        return fold(nameBytes(name));
    buffer.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name[i].unicode();
        buffer[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return QByteArray::fromRawData(buffer.constData(), n);
}

// The first of equal names is the one that counts.
template <typename Hash, typename Value> bool insertIfNew(Hash& hash, const QByteArray& key, Value&& value)
{
    if (hash.contains(key))
        return false;
    hash.insert(key, std::forward<Value>(value));
    return true;
}

// Walks a profile file's lines: onSection(name) at each section header,
// onValue(key, value) at each "key=value" line, names and values trimmed.
// Blank lines, comments and lines without a key are skipped. The views are
// into bytes: a caller keeps what it needs.
template <typename OnSection, typename OnValue>
void parseProfile(const QByteArray& bytes, OnSection onSection, OnValue onValue)
{
    bool inSection = false;
    const QByteArrayView all(bytes);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf('\n', at);
        if (end < 0)
            end = all.size();
        const QByteArrayView t = all.sliced(at, end - at).trimmed();
        at = end + 1;
        if (t.isEmpty() || t.startsWith(';'))
            continue;
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            onSection((close < 0 ? t.sliced(1) : t.sliced(1, close - 1)).trimmed());
            inSection = true;
            continue;
        }
        const qsizetype eq = t.indexOf('=');
        if (inSection && eq > 0)
            onValue(t.first(eq).trimmed(), t.sliced(eq + 1).trimmed());
    }
}

bool isEscapeMark(QByteArrayView section)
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

void IniFile::Section::addIfNew(QByteArrayView key, QByteArrayView value)
{
    if (insertIfNew(index, fold(key), entries.size()))
        entries.append(Entry{QByteArray::fromRawData(key.data(), key.size()),
                             QByteArray::fromRawData(value.data(), value.size())});
}

void IniFile::Section::reindex()
{
    index.clear();
    for (qsizetype i = 0; i < entries.size(); ++i)
        insertIfNew(index, fold(entries[i].key), i);
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::~IniFile()
{
    if (dirty_)
        writePending();
}

void IniFile::setFileName(const QString& path)
{
    if (dirty_)
        writePending();
    path_ = path;
    loaded_ = false;
}

void IniFile::open()
{
    if (openCount_++ == 0) {
        failureUntold_ = false;
        load();
    }
}

void IniFile::close()
{
    if (openCount_ == 0)
        return;
    if (--openCount_ == 0) {
        if (dirty_)
            writePending();
        loaded_ = false;
    }
}

bool IniFile::flush()
{
    // A write that failed where nobody asked (at the last close, or written
    // through at once) is told by the next flush.
    if (!dirty_)
        return !std::exchange(failureUntold_, false);
    const bool written = writePending();
    failureUntold_ = false;
    return written;
}

bool IniFile::writePending()
{
    // A write that failed is not made later by the next write, the next close
    // or the end of this object: what is held is again what the file holds.
    const auto dropChanges = [this] {
        dirty_ = false;
        failureUntold_ = true;
        if (isOpen())
            load();
        else
            loaded_ = false;
    };
    // What was read of it is not the file: writing that back would lose the rest.
    if (!readProblem_.isEmpty()) {
        lastError_ = readProblem_;
        dropChanges();
        return false;
    }
    if (const Outcome written = writeFileAtomically(path_, serialized()); !written.isDone()) {
        lastError_ = written.isFailed() ? written.reason() : messageText(own_text::CannotWriteFile, {path_});
        dropChanges();
        return false;
    }
    dirty_ = false;
    lastError_.clear();
    return true;
}

void IniFile::load() const
{
    sections_.clear(); // before the bytes they share
    sectionIndex_.clear();
    raw_.clear();
    escaped_ = false;
    loaded_ = true;
    nextRevision();
    readProblem_.clear();
    if (path_.isEmpty() || !QFileInfo::exists(path_))
        return;
    QString why;
    if (!readWholeFile(path_, raw_, MaxIniFileSize, &why)) {
        raw_.clear();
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
        raw_,
        [&](QByteArrayView name) {
            // A repeated header continues the first one.
            const auto it = sectionIndex_.constFind(fold(name));
            current = it != sectionIndex_.constEnd() ? &sections_[*it] : &addSection(name.toByteArray());
        },
        [&](QByteArrayView key, QByteArrayView value) { current->addIfNew(key, value); });
    escaped_ = findSection(EscapeMarkSection) != nullptr;
}

void IniFile::ensureLoaded() const
{
    // A closed file is read afresh each time, so another writer's changes show.
    if (!isOpen() || !loaded_)
        load();
}

void IniFile::nextRevision() const
{
    static std::atomic<quint64> last{0};
    revision_ = ++last;
}

void IniFile::changed()
{
    nextRevision();
    dirty_ = true;
    failureUntold_ = false; // an older failure is not this change's
    if (!isOpen()) {
        writePending();
        loaded_ = false;
    }
}

IniFile::Section& IniFile::addSection(QByteArray name) const
{
    insertIfNew(sectionIndex_, fold(name), sections_.size());
    sections_.append(Section{std::move(name), {}, {}});
    return sections_.last();
}

void IniFile::reindexSections() const
{
    sectionIndex_.clear();
    for (qsizetype i = 0; i < sections_.size(); ++i)
        insertIfNew(sectionIndex_, fold(sections_[i].name), i);
}

const IniFile::Section* IniFile::findSection(QByteArrayView name) const
{
    const auto it = sectionIndex_.constFind(fold(name));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

IniFile::Section* IniFile::findSection(QByteArrayView name)
{
    const auto it = sectionIndex_.constFind(fold(name));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

IniFile::SectionLookup IniFile::lookup(const QString& section) const
{
    ensureLoaded();
    SectionLookup found;
    NameBuffer buffer;
    const auto s = sectionIndex_.constFind(foldedName(section, buffer));
    if (s != sectionIndex_.constEnd())
        found.section_ = &sections_[*s];
    found.escaped_ = escaped_;
    return found;
}

const IniFile::Entry* IniFile::SectionLookup::entry(const QString& key) const
{
    if (!section_)
        return nullptr;
    NameBuffer buffer;
    const auto e = section_->index.constFind(foldedName(key, buffer));
    return e == section_->index.constEnd() ? nullptr : &section_->entries[*e];
}

std::optional<QByteArray> IniFile::SectionLookup::value(const QString& key) const
{
    const Entry* e = entry(key);
    if (!e)
        return std::nullopt;
    QByteArray out = escaped_ ? decodeValue(e->value) : e->value;
    out.detach(); // a copy of its own: the file's bytes go when it is read again
    return out;
}

std::optional<QString> IniFile::SectionLookup::text(const QString& key) const
{
    const Entry* e = entry(key);
    if (!e)
        return std::nullopt;
    return bytesToText(escaped_ ? decodeValue(e->value) : e->value);
}

const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const
{
    return lookup(section).entry(key);
}

std::optional<QByteArray> IniFile::value(const QString& section, const QString& key) const
{
    return lookup(section).value(key);
}

QByteArray IniFile::readBytes(const QString& section, const QString& key, const QByteArray& def) const
{
    return value(section, key).value_or(def);
}

void IniFile::writeBytes(const QString& section, const QString& key, const QByteArray& value)
{
    ensureLoaded();
    if (!escaped_ && holdsLineBreak(value))
        startEscaping();
    const QByteArray name = nameBytes(section);
    Section* s = findSection(name);
    if (!s)
        s = &addSection(name);
    const QByteArray k = nameBytes(key);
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
    reindexSections();
    escaped_ = true;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    // Converted from the file's bytes as they lie, with no copy of its own first.
    return lookup(section).text(key).value_or(def);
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
    return findSection(nameBytes(section)) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    ensureLoaded();
    QStringList out;
    for (const Section& s : sections_)
        if (!isEscapeMark(s.name))
            out << nameText(s.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    ensureLoaded();
    QStringList out;
    if (const Section* s = findSection(nameBytes(section)))
        for (const Entry& e : s->entries)
            out << nameText(e.key);
    return out;
}

void IniFile::eraseSection(const QString& section)
{
    ensureLoaded();
    const QByteArray name = nameBytes(section);
    const qsizetype before = sections_.size();
    sections_.removeIf([&](const Section& s) { return sameName(s.name, name); });
    if (sections_.size() != before) {
        reindexSections();
        changed();
    }
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    ensureLoaded();
    Section* s = findSection(nameBytes(section));
    if (!s)
        return;
    const QByteArray k = nameBytes(key);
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
    const QByteArray wanted = nameBytes(section);
    bool inWanted = false, escaped = false;
    parseProfile(
        bytes,
        [&](QByteArrayView name) {
            inWanted = sameName(name, wanted);
            escaped = escaped || isEscapeMark(name);
        },
        [&](QByteArrayView key, QByteArrayView value) {
            if (inWanted)
                insertIfNew(out.values, fold(key), value.toByteArray());
        });
    if (escaped)
        for (QByteArray& value : out.values)
            value = decodeValue(value);
    return out;
}

std::optional<QByteArray> IniFile::SectionValues::value(const QString& key) const
{
    const auto it = values.constFind(fold(nameBytes(key)));
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace platform
