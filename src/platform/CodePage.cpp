#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

int g_codePage = DefaultCodePage;

std::string iconvName(int codePage)
{
    switch (codePage) {
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    default: return "CP" + std::to_string(codePage);
    }
}

bool convertible(int codePage)
{
    iconv_t cd = iconv_open("UTF-8", iconvName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Writes out what the converter still holds. Code pages with combining marks
// (1255, 1258) keep the last letter back to see whether a mark follows: at
// the end of the input, and before a reset, it must be asked for.
void flushConverter(iconv_t cd, QByteArray& out)
{
    char buf[64];
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<qsizetype>(sizeof buf - dstLeft));
}

// Runs iconv over the whole input; an unconvertible sequence becomes one
// substitute and conversion goes on after it, so no text is ever refused.
QByteArray convert(const QByteArray& in, const std::string& from, const std::string& to,
                   const QByteArray& substitute, int stepOnError)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    QByteArray buf(4096, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = static_cast<size_t>(buf.size());
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.constData(), buf.size() - static_cast<qsizetype>(dstLeft));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL (cut-off sequence at the end): substitute and skip.
            flushConverter(cd, out);
            out.append(substitute);
            const size_t step = std::min(srcLeft, static_cast<size_t>(stepOnError));
            src += step;
            srcLeft -= step;
        }
    }
    flushConverter(cd, out);
    iconv_close(cd);
    return out;
}

int usable(int codePage)
{
    // Asked for on every conversion: remember the answers.
    static std::mutex lock;
    static std::map<int, bool> known;
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(codePage);
    if (it == known.end())
        it = known.emplace(codePage, convertible(codePage)).first;
    return it->second ? codePage : DefaultCodePage;
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// A single-byte code page is read through a table of what each byte is on
// its own: a letter and the combining mark after it (Vietnamese, 1258) stay
// the two characters the file holds, and are written back as the same two
// bytes, where iconv would join them into one letter that has a byte of its own.
using ByteTable = std::array<QString, 256>;

const ByteTable& byteTable(int codePage)
{
    static std::mutex lock;
    static std::map<int, ByteTable> tables;
    std::lock_guard<std::mutex> guard(lock);
    auto it = tables.find(codePage);
    if (it == tables.end()) {
        ByteTable table;
        for (int b = 0; b < 256; ++b)
            table[size_t(b)] =
                QString::fromUtf8(convert(QByteArray(1, char(b)), iconvName(codePage), "UTF-8", "\xEF\xBF\xBD", 1));
        it = tables.emplace(codePage, std::move(table)).first;
    }
    return it->second;
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

int currentCodePage() { return g_codePage; }

void setCurrentCodePage(int codePage) { g_codePage = usable(codePage); }

QString bytesToText(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (isAscii(bytes))
        return QString::fromLatin1(bytes); // the same in every code page we use
    // Bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D are undefined in 1252; they show as U+FFFD.
    const int page = usable(codePage);
    if (isDoubleByte(page))
        return QString::fromUtf8(convert(bytes, iconvName(page), "UTF-8", "\xEF\xBF\xBD", 1));
    const ByteTable& table = byteTable(page);
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text += table[static_cast<unsigned char>(c)];
    return text;
}

QByteArray textToBytes(const QString& text, int codePage)
{
    if (text.isEmpty())
        return {};
    if (isAscii(text))
        return text.toLatin1();
    // A character the code page lacks becomes "?" (or its nearest letter).
    return convert(text.toUtf8(), "UTF-8", iconvName(usable(codePage)) + "//TRANSLIT", "?", 1);
}

QString bytesToText(const QByteArray& bytes) { return bytesToText(bytes, g_codePage); }
QByteArray textToBytes(const QString& text) { return textToBytes(text, g_codePage); }

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 128: return 932;  // Shift-JIS
    case 129: return 949;  // Hangul
    case 134: return 936;  // GB2312
    case 136: return 950;  // Big5
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Russian
    case 222: return 874;  // Thai
    case 238: return 1250; // East Europe
    default: return 1252;
    }
}

} // namespace platform
