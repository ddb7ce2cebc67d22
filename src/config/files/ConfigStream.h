#pragma once
#include "config/files/ConfigHeader.h"
#include "config/files/ContainerFile.h"

#include <QByteArray>
#include <cstdint>

// A configuration stream: the header, then the twelve section chunks in
// registry order (the last ending with the installation notes). Files carry it
// inside the container; the store entry "default" carries it behind a bare
// version word.
namespace files {

// Writes the header and the sections' current copies. The sections take the
// written records as their saved copy (and, with alsoReference, as reference).
QByteArray encodeConfigStream(const ConfigHeader& header, std::uint16_t versionWord, bool alsoReference);
// The store entry: version word 0x1C01 and a revision-2 stream.
QByteArray encodeStoreEntry(const ConfigHeader& header, bool alsoReference);

enum class StreamLoad {
    Ok,
    UnknownVersion, // a version word the sections cannot read
    Damaged,        // the stream ends inside the header or a section
};

// Reads the header into `header` and every section from the stream, or, on
// any failure, changes neither `header` nor any section.
StreamLoad loadConfigStream(const QByteArray& stream, std::uint16_t versionWord, ConfigHeader& header);
// The store entry; only version words 0x1B01 and 0x1C01 are taken.
StreamLoad loadStoreEntry(const QByteArray& entry, ConfigHeader& header, std::uint16_t& versionWord);

// Dump files never show the site code or user codes: those bytes become '*'.
// `streamOffset` is where the configuration stream starts inside `bytes`.
QByteArray maskConfigSecrets(QByteArray bytes, std::uint16_t versionWord, qsizetype streamOffset);
// The same for a plain container holding a configuration stream.
DumpFilter configContainerDumpFilter();
// The same for a store entry (version word, then the stream).
QByteArray maskStoreEntrySecrets(const QByteArray& entry);

} // namespace files
