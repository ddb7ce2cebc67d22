/*
 * Holds the fixed table of known languages, the lookups by locale id, a map from id to Windows
 * code page, and the rules for building and accepting the names of a language's three files. The
 * three name helpers share one suffix per FileKind, so languageFileName, workingFileName and
 * isAcceptedStoreName always agree on ".INI", "-H.INI" and "-P.INI".
 */
#include "Language/LanguageTable.h"


namespace language {

// The rows are in no sorted order, so both lookups scan from the top. The last row must stay the
// one with lcid 0, because walkToLanguage stops only on it; a real row with lcid 0 would end that
// walk early.
const LanguageRecord LanguageTable[LanguageRows + 1] = {
    {1078, "Afrikaans", "AFR", 1, "Arial"},
    {1046, "Portuguese (Brazilian)", "PTB", 1, "Arial"},
    {1028, "Chinese (Traditional)", "ZHT", 134, "Arial"},
    {2052, "Chinese (Simplified)", "ZHP", 134, "Arial"},
    {3076, "Chinese (Hong Kong)", "ZHH", 134, "Arial"},
    {4100, "Chinese (Singapore)", "ZHS", 134, "Arial"},
    {1029, "Czech", "CSY", 1, "Arial"},
    {1043, "Dutch", "NLD", 1, "Arial"},
    {2057, "English", "ENG", 1, "Arial"},
    {1035, "Finnish", "FIN", 1, "Arial"},
    {1036, "French (Standard)", "FRA", 1, "Arial"},
    {2060, "French (Belgian)", "FRB", 1, "Arial"},
    {1031, "German Standard", "DEU", 1, "Arial"},
    {2055, "German (Swiss)", "DES", 1, "Arial"},
    {1032, "Greek", "ELL", 161, "Arial"},
    {1037, "Hebrew", "HEB", 177, "Arial"},
    {1038, "Hungarian", "HUN", 1, "Arial"},
    {1040, "Italian (Standard)", "ITA", 1, "Arial"},
    {16, "Italian (OEM)", "ITO", 1, "Arial"},
    {2064, "Italian (Swiss)", "ITS", 1, "Arial"},
    {2058, "Spanish (Mexican)", "ESM", 1, "Arial"},
    {3082, "Spanish (Modern)", "ESN", 1, "Arial"},
    {1034, "Spanish (Standard)", "ESP", 1, "Arial"},
    {1045, "Polish", "PLK", 1, "Arial"},
    {2070, "Portuguese (Standard)", "PTG", 1, "Arial"},
    {1049, "Russian", "RUS", 204, "Arial"},
    {1051, "Slovak", "SVK", 1, "Arial"},
    {1053, "Swedish", "SVE", 1, "Arial"},
    {1055, "Turkish", "TRK", 1, "Arial"},
    {1054, "Thai", "THA", 222, "Tahoma"},
    {0, "", "", 0, ""},
};

const LanguageRecord* findLanguage(std::int32_t lcid)
{
    // The loop stops at LanguageRows, so the end record is never returned, and the first row with
    // the id wins.
    for (int i = 0; i < LanguageRows; ++i)
        if (LanguageTable[i].lcid == lcid)
            return &LanguageTable[i];
    return nullptr;
}

const LanguageRecord& walkToLanguage(std::int32_t lcid)
{
    // Never null: an unknown id such as 1050 walks to the end record, which has lcid 0 and empty
    // names.
    const LanguageRecord* r = LanguageTable;
    while (r->lcid != 0 && r->lcid != lcid)
        ++r;
    return *r;
}

int codePageOfLanguage(std::int32_t lcid)
{
    // Masking with 0x3ff keeps the low ten bits. For example, 2052 is 0x804, which reduces to 0x04
    // and takes the Chinese branch. English, 2057 or 0x809, reduces to 0x09 and falls to 1252. Ids
    // that are not in the table still get a page.
    switch (lcid & 0x3ff) { // the primary language of the id
    case 0x05: // Czech
    case 0x0e: // Hungarian
    case 0x15: // Polish
    case 0x1b: // Slovak
    case 0x1a: // Croatian
    case 0x24: // Slovenian
    case 0x18: // Romanian
        return 1250;
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x02: // Bulgarian
        return 1251;
    case 0x08: return 1253; // Greek
    case 0x1f: return 1254; // Turkish
    case 0x0d: return 1255; // Hebrew
    case 0x01: return 1256; // Arabic
    case 0x1e: return 874;  // Thai
    case 0x04: // Chinese: Simplified for the mainland and Singapore, else Traditional
        // 1028 (0x404) and 3076 (0xC04) also reduce to 0x04, but neither is one of the two listed
        // ids, so both get 950.
        return (lcid == 2052 || lcid == 4100) ? 936 : 950;
    default: return 1252;
    }
}

bool isLanguageCode(const QString& code)
{
    // "eng" passes and "EN1" fails. An accented capital fails too, since only the two ASCII ranges
    // are tested.
    if (code.size() != 3)
        return false;
    for (QChar c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

namespace {
// Text and Hint have their own suffixes; Print and any other value take "-P.INI".
const char* suffix(FileKind kind)
{
    switch (kind) {
    case FileKind::Text: return ".INI";
    case FileKind::Hint: return "-H.INI";
    default: return "-P.INI";
    }
}
} // namespace

QString languageFileName(const QString& code, FileKind kind)
{
    // The code is joined as given; this function does not run isLanguageCode on it.
    return QStringLiteral(".\\") + code + QLatin1String(suffix(kind));
}

QString workingFileName(const QString& base, FileKind kind)
{
    // Unlike languageFileName, no ".\" is put in front; base is used as passed.
    return base + QLatin1String(suffix(kind));
}

bool isAcceptedStoreName(const QString& name, FileKind kind, const QString& programName)
{
    // Only one leading ".\" or "./" is removed, so a name in any other folder keeps its path in
    // the stem.
    QString bare = name;
    if (bare.startsWith(QLatin1String(".\\")) || bare.startsWith(QLatin1String("./")))
        bare = bare.mid(2);
    const QString end = QLatin1String(suffix(kind));
    // The suffix test ignores case, so "./eng-h.ini" is accepted as Hint. Under Text, "ENG-H.INI"
    // also ends in ".INI", but its stem "ENG-H" is not a code, so it is rejected unless it equals
    // programName.
    if (!bare.endsWith(end, Qt::CaseInsensitive))
        return false;
    const QString stem = bare.left(bare.size() - end.size());
    // The program-name test comes first and also ignores case, so a program stem that is not three
    // letters still passes.
    if (stem.compare(programName, Qt::CaseInsensitive) == 0)
        return true;
    // A stem that still holds a folder, such as "sub\ENG", fails here.
    return isLanguageCode(stem);
}

} // namespace language
