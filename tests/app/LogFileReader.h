/*
 * zlib helpers that decode and encode the log file format: raw DEFLATE, Latin-1 text, with lines
 * split on CR LF.
 */
#pragma once
#include <QByteArray>
#include <QStringList>
#include <zlib.h>

// Decodes a log file the way the file is defined, independently of the code
// under test: a raw DEFLATE stream of Latin-1 text, lines ended by CR LF.
inline QByteArray inflateRawForTest(const QByteArray& in, bool* complete = nullptr)
{
    z_stream zs{};
    // A window size of -15 selects raw DEFLATE, which has no zlib header or checksum.
    inflateInit2(&zs, -15);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    QByteArray out;
    char buf[4096];
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, static_cast<qsizetype>(sizeof buf - zs.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&zs);
    if (complete)
        *complete = rc == Z_STREAM_END;
    return out;
}

inline QByteArray deflateRawForTest(const QByteArray& in)
{
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so that a single Z_FINISH call can write the whole stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(in.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

inline QStringList logLinesForTest(const QByteArray& fileBytes)
{
    const QByteArray text = inflateRawForTest(fileBytes);
    QStringList lines = QString::fromLatin1(text).split("\r\n");
    // A final CR LF leaves an empty last piece, which is dropped, so "a\r\nb\r\n" gives ["a",
    // "b"].
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
