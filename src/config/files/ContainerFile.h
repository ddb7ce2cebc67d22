#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// The container shared by configuration files (*.C64, *.C64R) and event files
// (*.E64R): version word, password length, password and payload, raw-deflated
// and stored with its bytes in reverse order.
namespace files {

constexpr std::uint16_t ConfigVersion1A = 0x1A01;
constexpr std::uint16_t ConfigVersion1B = 0x1B01;
constexpr std::uint16_t ConfigVersion1C = 0x1C01;
constexpr std::uint16_t EventFileVersion = 0x06B6;

// No configuration or event file comes anywhere near this once inflated.
constexpr qsizetype MaxPlainContainerSize = 4 * 1024 * 1024;
constexpr qsizetype MaxContainerFileSize = 4 * 1024 * 1024;

// Turns the plain container into what may be written to a dump file; the
// default one hides the stored password. Configuration callers also hide
// the codes inside the payload.
using DumpFilter = std::function<QByteArray(const QByteArray& plainContainer)>;

struct ContainerEnvironment {
    QString programDir;      // where "debug" is looked for and the dumps go
    DumpFilter dumpFilter;   // empty: hide the password only
};

// The plain container before compression.
QByteArray buildPlainContainer(const QByteArray& password, const QByteArray& payload, std::uint16_t version);
// The file's bytes: the plain container deflated and reversed.
QByteArray encodeContainer(const QByteArray& password, const QByteArray& payload, std::uint16_t version);

// Writes the file through a temporary file and a rename, so a failed write
// leaves the old file whole. False with a reason in *error on failure.
bool WriteContainerFile(const QString& fileName, const QByteArray& password, const QByteArray& payload,
                        std::uint16_t version, const ContainerEnvironment& env, QString* error = nullptr);

enum class ContainerStatus {
    Ok,
    FileError, // missing, unreadable, not a regular file or too large: the reason is in error
    Damaged,   // not a complete DEFLATE stream (message 256)
    Refused,   // version word, password length or password not accepted (no message of the container)
};

struct ContainerReadResult {
    ContainerStatus status = ContainerStatus::FileError;
    std::uint16_t version = 0; // the version word when status is Ok
    QByteArray payload;
    bool passwordStored = false; // the file carries a password (it is protected)
    QString error;
};

struct ContainerAcceptance {
    QByteArray expectedPassword;
    std::uint16_t lowestVersion = 0;
    std::uint16_t highestVersion = 0;
    bool overridePassword = false; // the operator holds "Override Event Encryption"
};

ContainerReadResult decodeContainer(const QByteArray& fileBytes, const ContainerAcceptance& accept,
                                    const ContainerEnvironment& env);
ContainerReadResult ReadContainerFile(const QString& fileName, const ContainerAcceptance& accept,
                                      const ContainerEnvironment& env);

// "debug" in the given folder switches the dump files on.
bool debugMarkerIn(const QString& folder);
// Writes a dump file beside the program; a dump that cannot be written is skipped.
void writeDumpFile(const QString& programDir, const QString& name, const QByteArray& bytes);

} // namespace files
