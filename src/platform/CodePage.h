#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Single-byte (or Windows multi-byte) texts of files and records become screen
// text here and nowhere else, by the code page of the current language.
constexpr int DefaultCodePage = 1252;

// The code page that bytesToText/textToBytes use; 1252 until a language sets
// another. A code page the system cannot convert falls back to 1252.
int currentCodePage();
void setCurrentCodePage(int codePage);

QString bytesToText(const QByteArray& bytes, int codePage);
QByteArray textToBytes(const QString& text, int codePage);
QString bytesToText(const QByteArray& bytes);
QByteArray textToBytes(const QString& text);

// The Windows code page of a Windows character set number (0 ANSI, 1 default,
// 134 GB2312, 238 East Europe ...), 1252 for one not known.
int codePageOfCharset(int charset);

} // namespace platform
