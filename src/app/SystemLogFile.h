#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace app {

// The log file on disk: raw-deflated single-byte text, one line per entry,
// each line followed by CR LF. The file is read-only between writes and is
// always replaced whole through a temporary file.
class SystemLogFile {
public:
    using Encoder = std::function<QByteArray(const QString&)>;
    using Decoder = std::function<QString(const QByteArray&)>;

    // The text of the log may grow to about 1.25 million characters; a file
    // that inflates to more than this is treated as damaged.
    static constexpr qsizetype MaxTextBytes = 16 * 1024 * 1024;

    struct ReadResult {
        QStringList lines;   // the log, or its readable beginning
        bool ok = true;      // false: the file exists but could not be kept aside; do not overwrite it
        QString keptAside;   // set when a damaged log was moved to this name
        QString error;       // why the log was damaged or could not be read
    };

    explicit SystemLogFile(QString path);

    const QString& path() const { return path_; }

    // The most text a read decodes (MaxTextBytes unless told otherwise).
    void setTextCap(qsizetype bytes) { textCap_ = bytes; }

    // The code page of the texts (the current language's unless told otherwise).
    void setCodec(Encoder encode, Decoder decode);

    // Reads the log. A missing log is created empty. A log that cannot be
    // read or decoded whole is renamed aside, and a new log holding its
    // readable beginning takes its place, so no line is lost unseen.
    ReadResult read();

    // Replaces the log with these lines and makes it read-only again.
    bool write(const QStringList& lines, QString* error);

    // Deletes the log. A log that could not be deleted is reported and kept.
    bool remove(QString* error);

    // Writes lines as plain text with CR LF line ends (exports, printouts).
    bool writePlainText(const QString& file, const QStringList& lines, QString* error) const;

    QByteArray encodeLines(const QStringList& lines) const;
    QStringList decodeLines(const QByteArray& text) const;

private:
    bool keepAside(QString* asideName, QString* error);

    QString path_;
    qsizetype textCap_ = MaxTextBytes;
    Encoder encode_;
    Decoder decode_;
};

// Sets or clears the write bits of a file (the log's read-only attribute).
bool setFileWritable(const QString& path, bool writable, QString* error);

} // namespace app
