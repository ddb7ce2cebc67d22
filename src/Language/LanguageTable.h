#pragma once
#include <QString>
#include <cstdint>

// The languages the tool knows, the three files of a language and the names
// that may be taken from outside (file headers, persisted settings).
namespace language {

struct LanguageRecord {
    std::int32_t lcid;
    char longName[64];
    char shortName[4];
    std::uint8_t charset;
    char fontName[64];
};

constexpr int LanguageRows = 30;
// The 30 rows and the all-zero record that ends the table.
extern const LanguageRecord LanguageTable[LanguageRows + 1];

constexpr std::int32_t EnglishLcid = 2057;
inline const QString EnglishCode = QStringLiteral("ENG");

// The row of lcid among rows 0 to 29, or null.
const LanguageRecord* findLanguage(std::int32_t lcid);
// The row a walk until lcid or the end record stops at (the end record for an unknown id).
const LanguageRecord& walkToLanguage(std::int32_t lcid);

// The Windows code page a language's texts are written in. The table's
// charset is no code page (1 is the system's default page, which differs
// between western and central European systems), hence a map of our own.
int codePageOfLanguage(std::int32_t lcid);

// A language code is exactly three ASCII letters; anything else taken from a
// file header is never used to build a file name.
bool isLanguageCode(const QString& code);

enum class FileKind { Text, Hint, Print };
// ".\" + code + ".INI", "-H.INI", "-P.INI".
QString languageFileName(const QString& code, FileKind kind);
// base + ".INI", "-H.INI", "-P.INI" (the program-named working copies).
QString workingFileName(const QString& base, FileKind kind);
// Whether a stored store name is one of the forms the program writes for that
// kind: a language file of a valid code, or the program's working copy, in
// the program folder (with or without ".\").
bool isAcceptedStoreName(const QString& name, FileKind kind, const QString& programName);

} // namespace language
