#include "Language/TfrmLanguage.h"
#include "platform/MessageTexts.h"

#include "Language/LanguageTable.h"
#include "Language/TfrmNewText.h"
#include "Language/WindowWalkers.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/TextStateProperties.h"
#include "app/TextStates.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SystemLanguage.h"
#include "platform/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

TfrmLanguage* frmLanguage = nullptr;

using language::FileKind;

namespace {

constexpr const char* HeaderSection = "LANGUAGE";

QString inProgramDir(const QString& name)
{
    return platform::paths().inProgramDir(name);
}

// Language files are profile files; a larger one is damaged or not ours.
constexpr qint64 MaxLanguageFileSize = 16 * 1024 * 1024;

// Copies one file over another; a missing source or a failed write leaves
// the target as it was. A target that already holds the same bytes (the
// language of the last run) is not written again.
void copyOver(const QString& from, const QString& to)
{
    QByteArray bytes, old;
    if (!QFileInfo::exists(inProgramDir(from)) || !platform::readWholeFile(inProgramDir(from), bytes, MaxLanguageFileSize))
        return;
    if (platform::readWholeFile(inProgramDir(to), old, MaxLanguageFileSize) && old == bytes)
        return;
    platform::writeFileAtomically(inProgramDir(to), bytes);
}

// The "LANGUAGE" section of a language file, read by the profile rules
// (section and keys ignoring case, values trimmed, the first key counts)
// without taking in the rest of the file.
struct Header {
    qint32 lcid = 0;
    QByteArray longName, shortName;
    QString readProblem; // empty when the file was read whole
};

Header readHeader(const QString& path)
{
    Header h;
    QByteArray bytes;
    if (!platform::readWholeFile(path, bytes, MaxLanguageFileSize, &h.readProblem)) {
        if (h.readProblem.isEmpty())
            h.readProblem = QStringLiteral("cannot read it");
        return h;
    }
    bool inHeader = false, haveId = false, haveLong = false, haveShort = false;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(pos, end - pos).trimmed();
        pos = end + 1;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            inHeader = name.compare(HeaderSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inHeader || eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (!haveId && key.compare("LCID", Qt::CaseInsensitive) == 0) {
            haveId = true;
            bool ok = false;
            const int n = value.toInt(&ok);
            h.lcid = ok ? n : 0;
        } else if (!haveLong && key.compare("Long", Qt::CaseInsensitive) == 0) {
            haveLong = true;
            h.longName = value;
        } else if (!haveShort && key.compare("Short", Qt::CaseInsensitive) == 0) {
            haveShort = true;
            h.shortName = value;
        }
    }
    return h;
}

bool isWorkingCopy(const QString& name, FileKind kind)
{
    return MainForm && name == language::workingFileName(MainForm->ProgramName, kind);
}

// The header, written only where it differs, so applying a language without
// edits leaves its files as they are.
void writeHeader(platform::IniFile& ini, qint32 lcid, const QString& longName, const QString& shortName)
{
    if (ini.readInteger(HeaderSection, "LCID", 0) != lcid || !ini.valueExists(HeaderSection, "LCID"))
        ini.writeInteger(HeaderSection, "LCID", lcid);
    if (ini.readString(HeaderSection, "Long") != longName || !ini.valueExists(HeaderSection, "Long"))
        ini.writeString(HeaderSection, "Long", longName);
    if (ini.readString(HeaderSection, "Short") != shortName || !ini.valueExists(HeaderSection, "Short"))
        ini.writeString(HeaderSection, "Short", shortName);
}

SettingsStore* languageStore(FileKind kind)
{
    if (!DMod)
        return nullptr;
    switch (kind) {
    case FileKind::Text: return &DMod->IniFile;
    case FileKind::Hint: return &DMod->IniFile1;
    default: return &DMod->IniFile2;
    }
}

constexpr FileKind Kinds[3] = {FileKind::Text, FileKind::Hint, FileKind::Print};

} // namespace

TfrmLanguage::TfrmLanguage(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , EsLabel(new QLabel(QStringLiteral("Initializing Language"), this))
{
    setObjectName(QStringLiteral("frmLanguage"));
    setAttribute(Qt::WA_DontShowOnScreen);
    EsLabel->setObjectName(QStringLiteral("EsLabel"));
    EsLabel->setVisible(false);
    frmLanguage = this;
    FormCreate();
}

TfrmLanguage::~TfrmLanguage()
{
    if (frmLanguage == this)
        frmLanguage = nullptr;
}

void TfrmLanguage::showEvent(QShowEvent* event)
{
    setWindowTitle(EsLabel->text());
    QWidget::showEvent(event);
}

void TfrmLanguage::FormCreate()
{
    if (!MainForm)
        return;
    bool ok = false;
    const QString saved = MainForm->lblLocaleID->text();
    const int id = saved.trimmed().toInt(&ok);
    // The design text, 0 or a damaged value: the system's language.
    if (!ok || id == 0) {
        MainForm->LanguageId = platform::systemDefaultLanguageId();
        MainForm->lblLocaleID->setText(QString::number(MainForm->LanguageId));
    } else {
        MainForm->LanguageId = id;
    }
}

void TfrmLanguage::BuildLanguageMenu(const QString& baseName)
{
    if (!MainForm)
        return;
    TMainForm& main = *MainForm;
    // 1.
    LanguageItemCount = 0;
    for (QAction* a : main.Language1->actions()) {
        main.Language1->removeAction(a);
        delete a;
    }
    // 2.
    QStringList files = platform::Paths::filesEndingWith(platform::paths().programDir(), QStringLiteral(".INI"));
    files.sort(Qt::CaseInsensitive);
    if (files.isEmpty()) {
        // 3. A first run: the working copies get the English header.
        for (FileKind kind : Kinds) {
            SettingsStore* store = languageStore(kind);
            const bool wasOpen = store && store->isOpen();
            if (wasOpen)
                store->close();
            platform::IniFile ini(inProgramDir(language::workingFileName(baseName, kind)));
            ini.open(); // one write for the three keys
            ini.writeInteger(HeaderSection, "LCID", language::EnglishLcid);
            ini.writeString(HeaderSection, "Short", language::EnglishCode);
            ini.writeString(HeaderSection, "Long", QStringLiteral("English"));
            ini.close();
            if (wasOpen)
                store->open();
        }
    } else {
        // 4.
        for (const QString& file : files) {
            if (file.toUpper() == baseName)
                continue;
            const QString stem = QFileInfo(file).completeBaseName();
            if (stem.size() != 3 || stem.compare(main.ProgramName, Qt::CaseInsensitive) == 0)
                continue;
            main.SetStatusText(2, file);
            const Header header = readHeader(inProgramDir(file));
            const qint32 lcid = header.lcid;
            const QString shortName = QString::fromLatin1(header.shortName);
            // Only a known language with a proper code may name files.
            const QString unlisted = !header.readProblem.isEmpty() ? header.readProblem
                : lcid == 0 || !language::findLanguage(lcid)        ? platform::messageText(platform::own_text::NoKnownLanguage)
                : !language::isLanguageCode(shortName)              ? platform::messageText(platform::own_text::NoLanguageCode)
                                                                    : QString();
            if (!unlisted.isEmpty() && main.Hooks.AddLogEntry)
                main.Hooks.AddLogEntry(platform::messageText(platform::own_text::NotInLanguageMenu, {file, unlisted}));
            if (unlisted.isEmpty()) {
                const QString longName =
                    platform::bytesToText(header.longName, language::codePageOfLanguage(lcid));
                auto* item = new QAction(longName, main.Language1);
                item->setObjectName(shortName + QString::number(LanguageItemCount));
                item->setProperty("Tag", lcid);
                item->setProperty(text_state::NotTranslatedProperty, true);
                connect(item, &QAction::triggered, &main, &TMainForm::Language1Click);
                main.Language1->addAction(item);
                ++LanguageItemCount;
            }
            platform::dispatchPending();
        }
    }
    // 5.
    if (LanguageItemCount == 0)
        NoLanguageFiles = 1;
    // 6.
    SelectLanguage(main.LanguageId, baseName);
    // 7.
    main.SetStatusText(2, QString());
}

void TfrmLanguage::SelectLanguage(qint32 languageId, const QString& baseName)
{
    if (!MainForm)
        return;
    TMainForm& main = *MainForm;
    // 1.
    if (!baseName.isEmpty()) {
        main.WorkingTextFile = language::workingFileName(baseName, FileKind::Text);
        main.WorkingHintFile = language::workingFileName(baseName, FileKind::Hint);
        main.WorkingPrintFile = language::workingFileName(baseName, FileKind::Print);
    }
    // 2.
    QString code;
    for (QAction* a : main.Language1->actions())
        if (a->property("Tag").toInt() == languageId) {
            code = a->objectName().left(3);
            break;
        }
    qint32 lcid = languageId;
    if (code.isEmpty()) {
        // 3.
        code = language::EnglishCode;
        lcid = language::EnglishLcid;
        main.setWindowTitle(main.ProgramName);
        if (main.Language1->actions().isEmpty() && !QFileInfo::exists(inProgramDir(".\\ENG.INI")))
            NoLanguageFiles = 1;
    } else {
        // 4.
        QFont f = main.font();
        f.setPointSize(FontSize);
        const language::LanguageRecord* row = language::findLanguage(lcid);
        f.setFamily(QString::fromLatin1(row ? row->fontName : "Arial"));
        main.setFont(f);
        main.setProperty("charset", row ? row->charset : 1);
    }
    const QString text = language::languageFileName(code, FileKind::Text);
    const QString hint = language::languageFileName(code, FileKind::Hint);
    const QString print = language::languageFileName(code, FileKind::Print);
    // 5. Only onto the program-named working copies, never onto another
    // language's own files.
    if (isWorkingCopy(main.WorkingTextFile, FileKind::Text) && isWorkingCopy(main.WorkingHintFile, FileKind::Hint) &&
        isWorkingCopy(main.WorkingPrintFile, FileKind::Print)) {
        copyOver(text, main.WorkingTextFile);
        copyOver(hint, main.WorkingHintFile);
        copyOver(print, main.WorkingPrintFile);
    }
    // 6.
    main.edtINIFile->setText(text);
    main.edtHINTFile->setText(hint);
    main.edtPRINTFile->setText(print);
    // 7. The language's texts are read and written in its own code page
    // (ApplyLanguage changes it once pending edits are saved in the old one).
    if (LanguageApplyArmed)
        ApplyLanguage(lcid);
    else
        platform::setCurrentCodePage(language::codePageOfLanguage(lcid));
    LanguageApplyArmed = 1;
    // 8.
    main.LanguageTextFile = text;
    main.LanguageHintFile = hint;
    main.LanguagePrintFile = print;
    main.LanguageId = lcid;
    main.lblLocaleID->setText(QString::number(lcid));
    main.LanguageCode = code;
    // 9.
    main.setWindowTitle(main.Language1->menuAction()->isVisible() ? main.ProgramName + " [" + code + "]"
                                                                  : main.ProgramName);
}

void TfrmLanguage::repointStore(SettingsStore& store, const QString& name, qint32 lcid)
{
    store.close();
    store.setStoreName(name);
    store.open();
    // Clear a read-only mark, so the header and edits can be written.
    const QString path = store.fileName();
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    const language::LanguageRecord& row = language::walkToLanguage(lcid);
    // An id outside the table would write an empty header that hides the
    // language from the menu: such headers are left alone.
    if (row.lcid != 0)
        writeHeader(store, row.lcid, QString::fromLatin1(row.longName), QString::fromLatin1(row.shortName));
}

void TfrmLanguage::ApplyLanguage(qint32 languageId)
{
    if (!MainForm || !DMod)
        return;
    TMainForm& main = *MainForm;
    // 1.
    const language::LanguageRecord& row = language::walkToLanguage(languageId);
    // 2.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveTranslationState();
    platform::dispatchPending();
    platform::setCurrentCodePage(language::codePageOfLanguage(languageId));
    // 3.
    if (row.lcid != 0) {
        main.lblLocaleID->setText(QString::number(row.lcid));
        main.LanguageId = row.lcid;
    }
    // 4. A language without files of its own starts from the English ones.
    if (!QFileInfo::exists(inProgramDir(main.WorkingTextFile))) {
        copyOver(".\\ENG.INI", main.WorkingTextFile);
        copyOver(".\\ENG-H.INI", main.WorkingHintFile);
        copyOver(".\\ENG-P.INI", main.WorkingPrintFile);
        main.edtINIFile->setText(main.WorkingTextFile);
        main.edtHINTFile->setText(main.WorkingHintFile);
        main.edtPRINTFile->setText(main.WorkingPrintFile);
        MenuRebuildNeeded = 1;
    }
    // 5.
    main.LanguageTextFile = main.edtINIFile->text();
    main.LanguageHintFile = main.edtHINTFile->text();
    main.LanguagePrintFile = main.edtPRINTFile->text();
    // Every window starts from its built-in texts, so keys the new language
    // lacks show English, not the language shown before.
    app::text_states::restoreBuiltInAll();
    // 6., 7. Only edited translations are written back into the new files.
    const bool pending = TranslationPending;
    repointStore(DMod->IniFile, main.edtINIFile->text(), row.lcid);
    main.Comps->restore();
    if (pending)
        main.Comps->save();
    platform::dispatchPending();
    repointStore(DMod->IniFile1, main.edtHINTFile->text(), row.lcid);
    main.Hints->restore();
    main.update();
    if (pending)
        main.Hints->save();
    platform::dispatchPending();
    // 8.
    repointStore(DMod->IniFile2, main.edtPRINTFile->text(), row.lcid);
    platform::dispatchPending();
    // Each store was opened once above; the states open and close their own.
    for (SettingsStore* s : {&DMod->IniFile, &DMod->IniFile1, &DMod->IniFile2}) {
        s->close();
        s->open();
    }
    // 9.
    RestoreTranslationState();
    // The run-time texts the restore gave their stored captions (Start
    // and Stop on a modem link are Dial and Hangup).
    main.RefreshMainFormTexts();
    // 10.
    const int charset = row.lcid != 0 ? row.charset : 1;
    setProperty("charset", charset);
    main.setProperty("charset", charset);
    // 11.
    SelectControlForEditing(this);
    // 12.
    QApplication::restoreOverrideCursor();
    main.update();
}

void TfrmLanguage::SaveTranslationState()
{
    if (!frmLanguage || !frmLanguage->TranslationPending || !MainForm)
        return;
    MainForm->Comps->save();
    MainForm->Hints->save();
    if (Utility)
        Utility->Comps->save();
    app::text_states::saveAll();
}

void TfrmLanguage::RestoreTranslationState()
{
    if (DMod)
        DMod->IniFile.open(); // read once for the messages and every window
    if (Utility)
        Utility->Comps->restore();
    app::text_states::restoreAll();
    if (DMod)
        DMod->IniFile.close();
}

void TfrmLanguage::SwitchLanguage(qint32 languageId)
{
    if (!MainForm || SwitchInProgress)
        return;
    TMainForm& main = *MainForm;
    // 1.
    SwitchInProgress = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    main.SetStatusText(2, TUtility::GetMessageText(55));
    // 2.
    if (TranslationPending) {
        QWidget* notice = main.Hooks.CreateSavingNotice();
        if (notice)
            notice->show();
        main.Comps->save();
        main.Hints->save();
        app::text_states::savePrintLabels();
        platform::dispatchPending();
        delete notice;
    }
    // 3.
    SelectLanguage(languageId, QString());
    platform::dispatchPending();
    // 4.
    main.TranslateButtons(this);
    // 5.
    SelectControlForEditing(this);
    update();
    // 6. The line of the language's code (the text after the bracketed id).
    if (frmNewText)
        frmNewText->SelectLanguageLine(main.LanguageCode);
    // 7.
    TranslationPending = 0;
    TranslateControl(this);
    // 8.
    main.SetStatusText(2, TUtility::GetMessageText(50));
    platform::dispatchPending();
    // 9.
    SwitchInProgress = 0;
    LanguageSwitched = 1;
    QApplication::restoreOverrideCursor();
}

void TfrmLanguage::SetControlFont(QWidget* form, QWidget* control, int kind)
{
    if (!control)
        return;
    if (!form)
        form = control->window();
    const qint32 id = MainForm ? MainForm->LanguageId : language::EnglishLcid;
    struct Group {
        int charset;
        const char* font;
        int formSizeAndArial; // 0 no, 1 yes, 2 only for kind 1
        bool rightToLeft;
    };
    Group g{1, "Arial", 0, false};
    switch (id) {
    case 1028: case 2052: case 3076: case 4100: g = {134, "Arial", 0, false}; break;
    case 1032: g = {161, "Arial", 1, false}; break;
    case 1037: g = {177, "Arial", 2, true}; break;
    case 1049: g = {204, "Arial", 1, false}; break;
    case 1054: g = {222, "Tahoma", 0, false}; break;
    case 3073: g = {178, "Arial", 0, false}; break;
    default: break;
    }
    const bool chinese = g.charset == 134;
    switch (kind) {
    case 1: case 2: case 6: case 8: case 10: case 12: {
        form->setProperty("charset", g.charset);
        if (g.formSizeAndArial == 1 || (g.formSizeAndArial == 2 && kind == 1)) {
            QFont f = form->font();
            f.setPointSize(FontSize);
            f.setFamily(QStringLiteral("Arial"));
            form->setFont(f);
        }
        QFont f = control->font();
        f.setPointSize(FontSize);
        f.setFamily(QString::fromLatin1(g.font));
        control->setFont(f);
        control->setProperty("charset", g.charset);
        if (g.rightToLeft)
            control->setLayoutDirection(Qt::RightToLeft);
        break;
    }
    case 9: {
        QFont f = control->font();
        f.setPointSize(20);
        if (!chinese)
            f.setFamily(QString::fromLatin1(g.font));
        else
            form->setProperty("charset", 134);
        control->setFont(f);
        control->setProperty("charset", g.charset);
        break;
    }
    default:
        TUtility::ShowMessageBox(QStringLiteral("Language Switch Error"), QStringLiteral("OOPS"), 0);
        break;
    }
    form->update();
}

void TfrmLanguage::ApplyLanguageFont(QWidget* form, QWidget* control, int kind)
{
    SetControlFont(form, control, kind);
    if (form)
        form->repaint();
}

void TfrmLanguage::TranslateControl(QWidget* control)
{
    if (!control || !MainForm)
        return;
    const QString names[3] = {MainForm->edtINIFile->text(), MainForm->edtHINTFile->text(),
                              MainForm->edtPRINTFile->text()};
    for (int i = 0; i < 3; ++i) {
        const QString path = platform::paths().storeFile(names[i]);
        if (!QFileInfo::exists(path)) {
            platform::dispatchPending();
            continue;
        }
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            TUtility::ShowMessageBox(QStringLiteral("Error opening ") + names[i], QString(), 0);
        } else {
            probe.close();
            platform::IniFile ini(path);
            ini.open();
            if (i == 1)
                TranslateHints(control, ini);
            else
                TranslateCaptions(control, ini);
            ini.close();
        }
        platform::dispatchPending();
    }
    control->repaint();
}
