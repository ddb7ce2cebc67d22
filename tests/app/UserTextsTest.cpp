// Every text the program shows in a box, a status panel, the system log or a
// store error comes from the message table, so a language file translates
// it. The check reads the sources: a string literal with words in it, in the
// arguments of one of those calls, is a text no translator can reach.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The calls whose texts the user reads.
const QRegularExpression UserTextCall(
    QStringLiteral(R"re(\b(ShowMessageBox|SetStatusText|AddLogEntry|QMessageBox::\w+|raiseDamaged|ECompoundFileError)\s*\()re"));

// Fixed English texts the program is designed with, outside the message
// table: the store's own errors, the language manager's and the dial log's
// fixed boxes, the folder error of the file commands, the service login's
// status text.
const QStringList DesignedFixedTexts = {
    "Invalid compound file", "File/Directory not found", "File size exceeds maximum allowable",
    "Index out of bounds",   "Language Switch Error",    "OOPS",
    "Error opening ",        "In ProcessModemFailure",   "Cannot Create Directory ",
    "SYSTEM",
};

// The source without its comments, string and character literals kept.
QString withoutComments(const QString& source)
{
    QString out;
    out.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n')
                ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? source.size() : end + 2;
            out += QString(source.mid(i, stop - i).count('\n'), '\n'); // lines keep their numbers
            i = stop - 1;
        } else if (c == '"' || c == '\'') {
            const qsizetype start = i;
            for (++i; i < source.size() && source[i] != c; ++i)
                if (source[i] == '\\')
                    ++i;
            out += source.mid(start, i - start + 1);
        } else {
            out += c;
        }
    }
    return out;
}

// The text from open (just after a call's "(") to its closing ")".
QString arguments(const QString& code, qsizetype open)
{
    int depth = 1;
    qsizetype i = open;
    for (; i < code.size() && depth > 0; ++i) {
        const QChar c = code[i];
        if (c == '"' || c == '\'') {
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == '\\')
                    ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return code.mid(open, i - open);
}

} // namespace

TEST(UserTexts, EveryBoxStatusAndLogTextComesFromTheMessageTable)
{
    const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    const QRegularExpression words(QStringLiteral("[A-Za-z]{2}"));
    QStringList outside;
    int calls = 0;
    // The installer library is a deliverable of its own, with its engine's texts.
    QDirIterator files(QStringLiteral(QMX_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/src/installer/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = withoutComments(QString::fromUtf8(file.readAll()));
        for (const QRegularExpressionMatch& call : UserTextCall.globalMatch(code)) {
            ++calls;
            const QString args = arguments(code, call.capturedEnd());
            for (const QRegularExpressionMatch& text : literal.globalMatch(args)) {
                const QString value = text.captured(1);
                if (value.contains(words) && !DesignedFixedTexts.contains(value))
                    outside << QStringLiteral("%1:%2: %3 \"%4\"")
                                   .arg(path.mid(qsizetype(sizeof(QMX_SOURCE_DIR))))
                                   .arg(code.left(call.capturedStart()).count('\n') + 1)
                                   .arg(call.captured(1), value);
            }
        }
    }
    EXPECT_GT(calls, 100) << "the sources were not found where the check looks";
    EXPECT_TRUE(outside.isEmpty()) << "texts outside the message table:\n" << outside.join('\n').toStdString();
}
