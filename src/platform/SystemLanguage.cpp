/*
 * Maps the default locale's language to a numeric id. For some languages the territory chooses
 * between ids, and any language not listed gets one fallback id.
 */
#include "platform/SystemLanguage.h"

#include <QLocale>

namespace platform {

// For example, German in Switzerland gives 2055 and German anywhere else gives 1031. Chinese
// outside Taiwan, Hong Kong and Singapore gives 2052.
std::int32_t systemDefaultLanguageId()
{
    // The program sets no default locale, so this is the system's (tests
    // set one to play a start abroad).
    const QLocale l;
    const QLocale::Territory t = l.territory();
    switch (l.language()) {
    case QLocale::Afrikaans: return 1078;
    case QLocale::Chinese:
        if (t == QLocale::Taiwan) return 1028;
        if (t == QLocale::HongKong) return 3076;
        if (t == QLocale::Singapore) return 4100;
        return 2052;
    case QLocale::Czech: return 1029;
    case QLocale::Dutch: return 1043;
    case QLocale::Finnish: return 1035;
    case QLocale::French: return t == QLocale::Belgium ? 2060 : 1036;
    case QLocale::German: return t == QLocale::Switzerland ? 2055 : 1031;
    case QLocale::Greek: return 1032;
    case QLocale::Hebrew: return 1037;
    case QLocale::Hungarian: return 1038;
    case QLocale::Italian: return t == QLocale::Switzerland ? 2064 : 1040;
    case QLocale::Spanish: return t == QLocale::Mexico ? 2058 : 3082;
    case QLocale::Polish: return 1045;
    case QLocale::Portuguese: return t == QLocale::Brazil ? 1046 : 2070;
    case QLocale::Russian: return 1049;
    case QLocale::Slovak: return 1051;
    case QLocale::Swedish: return 1053;
    case QLocale::Turkish: return 1055;
    case QLocale::Thai: return 1054;
    // Every language without a case of its own, English among them, returns 2057.
    default: return 2057;
    }
}

} // namespace platform
