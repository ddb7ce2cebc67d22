#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

namespace language {

// The program's language as the main window holds it between the language
// manager and its editors: the current language, its files and the working
// copies, and what the translator's editors have changed.
struct LanguageState {
    qint32 LanguageId = 2057;
    QString LanguageCode = QStringLiteral("ENG");
    QString LanguageTextFile = QStringLiteral(".\\ENG.INI");
    QString LanguageHintFile = QStringLiteral(".\\ENG-H.INI");
    QString LanguagePrintFile = QStringLiteral(".\\ENG-P.INI");
    QString WorkingTextFile, WorkingHintFile, WorkingPrintFile;

    // A print label or a main-menu caption was updated.
    unsigned char TranslationEdited = 0;
    // The control last chosen for editing, an item of the internal-strings
    // or radio-group editor was updated, the text editor has filled its lists.
    QPointer<QObject> EditedControl;
    unsigned char ListsEdited = 0;
    unsigned char TextEditorReady = 0;
};

} // namespace language
