#include "app/SecondStartTexts.h"

#include "Language/LanguageTable.h"
#include "app/MessageTable.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageTexts.h"
#include "platform/Paths.h"

#include <QStringList>

#include <algorithm>

namespace app {

namespace {

// Where the main window keeps the language files in use and the language id.
const QLatin1String SettingsFile("QMX64.XXX");
const QLatin1String MainSection("TMainForm");
const QLatin1String TextFileKey("edtINIFile.Text");
const QLatin1String TextFileDesigned("edtINIFile");
const QLatin1String LanguageIdKey("lblLocaleID.Caption");
const QLatin1String MessageSection("TUtility.MsgList.Items");

} // namespace

void UseLastLanguageMessages()
{
    const platform::Paths& paths = platform::paths();
    // Opened for the lookups, each file is read once: a closed one is read
    // afresh at every lookup, and the message table is hundreds of them.
    platform::IniFile settings(paths.storeFile(SettingsFile));
    settings.open();
    const QString stored = settings.readString(MainSection, TextFileKey);
    const QString textFile = paths.storeFile(stored.isEmpty() || stored == TextFileDesigned ? QString() : stored);
    platform::setCurrentCodePage(language::codePageOfLanguage(settings.readInteger(MainSection, LanguageIdKey, 0)));
    settings.close();

    platform::IniFile language(textFile);
    language.open();
    const int count = std::min(language.readInteger(MessageSection, QStringLiteral("Count"), 0), MessageCount);
    QStringList table;
    for (int n = 0; n < MessageCount; ++n) {
        const QString key = QStringLiteral("Item%1").arg(n);
        table << (n < count && language.valueExists(MessageSection, key) ? language.readString(MessageSection, key)
                                                                          : QString::fromLatin1(builtInMessages()[n]));
    }
    language.close();
    platform::setMessageTextSource([table](int n) { return n >= 0 && n < table.size() ? table[n] : QString::number(n); });
}

} // namespace app
