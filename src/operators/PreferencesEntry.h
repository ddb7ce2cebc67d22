#pragma once
#include "operators/LoginRecord.h"
#include "operators/PreferencesHeader.h"
#include <QByteArray>
#include <list>
#include <optional>
#include <vector>

namespace operators {

// The content of the store entry "preferences": the header, then count records.
struct PreferencesEntry {
    PreferencesHeader header;
    std::vector<LoginRecord> records;
};

// nullopt when the entry is shorter than its header and count announce, or
// announces no record at all: the login list must never be empty.
std::optional<PreferencesEntry> parsePreferences(const QByteArray& bytes);

// The header with count set to the records written, then every record.
QByteArray serializePreferences(const PreferencesHeader& header, const std::list<LoginRecord>& records);

} // namespace operators
