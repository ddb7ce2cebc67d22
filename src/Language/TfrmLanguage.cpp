#include "Language/TfrmLanguage.h"
#include "platform/MessageTexts.h"

#include "Language/LanguageHost.h"
#include "Language/LanguageTable.h"
#include "Language/TfrmNewText.h"
#include "Language/WindowWalkers.h"
#include "app/SaveFailures.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/TextStateProperties.h"
#include "app/TextStates.h"
#include "app/Utility.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SystemLanguage.h"
#include "platform/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>

TfrmLanguage* frmLanguage = nullptr;

using language::FileKind;

namespace {

constexpr const char* HeaderSection = "LANGUAGE";
constexpr int MsgLanguageLoaded = 50; // "Language Loaded"

QString inProgramDir(const QString& name)
{
    return platform::paths().inProgramDir(name);
}

// Language files are profile files; a larger one is damaged or not ours.
constexpr qint64 MaxLanguageFileSize = 16 * 1024 * 1024;

// Copies one file over another; a missing source or a failed write leaves
// the target as it was, and a failed write is told with the operation's
// other failures. A target that already holds the same bytes (the language
// of the last run) is not written again.
void copyOver(const QString& from, const QString& to)
{
    QByteArray bytes, old;
    if (!QFileInfo::exists(inProgramDir(from)) || !platform::readWholeFile(inProgramDir(from), bytes, MaxLanguageFileSize))
        return;
    if (platform::readWholeFile(inProgramDir(to), old, MaxLanguageFileSize) && old == bytes)
        return;
    app::reportFailedSave(inProgramDir(to), platform::writeFileAtomically(inProgramDir(to), bytes));
}

// The "LANGUAGE" section of a language file, as the language stores read
// it, without taking in the rest of the file.
struct Header {
    qint32 lcid = 0;
    QByteArray longName, shortName;
    QString readProblem; // empty when the file was read whole
};

Header readHeader(const QString& path)
{
    const platform::IniFile::SectionValues section = platform::IniFile::readSection(path, HeaderSection);
    Header h;
    h.readProblem = section.readProblem;
    if (const auto id = section.value("LCID")) {
        bool ok = false;
        const int n = id->toInt(&ok);
        h.lcid = ok ? n : 0;
    }
    h.longName = section.value("Long").value_or(QByteArray());
    h.shortName = section.value("Short").value_or(QByteArray());
    return h;
}

// A file of the folder that may name a language: three letters before
// ".INI", neither the working copy nor the program's own name.
bool isLanguageFile(const QString& file, const QString& baseName, const QString& programName)
{
    if (file.toUpper() == baseName)
        return false;
    const QString stem = QFileInfo(file).completeBaseName();
    return stem.size() == 3 && stem.compare(programName, Qt::CaseInsensitive) != 0;
}

// Why a language file's header keeps it out of the Language menu; empty when it does not.
QString whyUnlisted(const Header& header)
{
    const qint32 lcid = header.lcid;
    // Only a known language with a proper code may name files.
    return !header.readProblem.isEmpty()                 ? header.readProblem
        : lcid == 0 || !language::findLanguage(lcid)       ? platform::messageText(platform::own_text::NoKnownLanguage)
        : !language::isLanguageCode(QString::fromLatin1(header.shortName)) ? platform::messageText(platform::own_text::NoLanguageCode)
                                                                           : QString();
}

bool isWorkingCopy(language::LanguageHost& host, const QString& name, FileKind kind)
{
    return name == language::workingFileName(host.programName(), kind);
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

TfrmLanguage::TfrmLanguage(language::LanguageHost* host, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , EsLabel(new QLabel(QStringLiteral("Initializing Language"), this))
    , host_(host)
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

language::LanguageHost* language::currentHost()
{
    return frmLanguage ? frmLanguage->Host() : nullptr;
}

void TfrmLanguage::showEvent(QShowEvent* event)
{
    setWindowTitle(EsLabel->text());
    QWidget::showEvent(event);
}

void TfrmLanguage::FormCreate()
{
    if (!host_)
        return;
    language::LanguageState& state = host_->languageState();
    bool ok = false;
    const QString saved = host_->savedLanguageId();
    const int id = saved.trimmed().toInt(&ok);
    // The design text, 0 or a damaged value: the system's language.
    if (!ok || id == 0) {
        state.LanguageId = platform::systemDefaultLanguageId();
        host_->setSavedLanguageId(QString::number(state.LanguageId));
    } else {
        state.LanguageId = id;
    }
}

void TfrmLanguage::BuildLanguageMenu(const QString& baseName)
{
    if (!host_)
        return;
    language::LanguageHost& host = *host_;
    QMenu* menu = host.languageMenu();
    // The menu is built afresh from the files in the program folder.
    LanguageItemCount = 0;
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        delete a;
    }
    // Every "*.INI" file of the program folder, in name order.
    QStringList files = platform::Paths::filesEndingWith(platform::paths().programDir(), QStringLiteral(".INI"));
    files.sort(Qt::CaseInsensitive);
    if (files.isEmpty()) {
        // A first run: the working copies get the English header.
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
        // One item per language file (a three-letter name, a known language and
        // code); the working copies are none.
        for (const QString& file : files) {
            if (!isLanguageFile(file, baseName, host.programName()))
                continue;
            host.setStatusText(2, file);
            const Header header = readHeader(inProgramDir(file));
            const qint32 lcid = header.lcid;
            const QString shortName = QString::fromLatin1(header.shortName);
            const QString unlisted = whyUnlisted(header);
            if (!unlisted.isEmpty())
                host.addLogEntry(platform::messageText(platform::own_text::NotInLanguageMenu, {file, unlisted}));
            if (unlisted.isEmpty()) {
                const QString longName =
                    platform::bytesToText(header.longName, language::codePageOfLanguage(lcid));
                auto* item = new QAction(longName, menu);
                item->setObjectName(shortName + QString::number(LanguageItemCount));
                item->setProperty("Tag", lcid);
                item->setProperty(text_state::NotTranslatedProperty, true);
                host.connectLanguageItem(item);
                menu->addAction(item);
                ++LanguageItemCount;
            }
            platform::dispatchPending();
        }
    }
    // No item at all: the first run's language set-up is due.
    if (LanguageItemCount == 0)
        NoLanguageFiles = 1;
    // The language saved at the last exit is selected.
    SelectLanguage(host.languageState().LanguageId, baseName);
    // The status bar no longer names a file.
    host.setStatusText(2, QString());
}

void TfrmLanguage::SelectLanguage(qint32 languageId, const QString& baseName)
{
    if (!host_)
        return;
    language::LanguageHost& host = *host_;
    language::LanguageState& state = host.languageState();
    QMainWindow& main = *host.mainWindow();
    QMenu* menu = host.languageMenu();
    // A base name names the working copies the language is edited in.
    if (!baseName.isEmpty()) {
        state.WorkingTextFile = language::workingFileName(baseName, FileKind::Text);
        state.WorkingHintFile = language::workingFileName(baseName, FileKind::Hint);
        state.WorkingPrintFile = language::workingFileName(baseName, FileKind::Print);
    }
    // The language's menu item gives its three-letter code.
    QString code;
    for (QAction* a : menu->actions())
        if (a->property("Tag").toInt() == languageId) {
            code = a->objectName().left(3);
            break;
        }
    qint32 lcid = languageId;
    if (code.isEmpty()) {
        // No item for it: English, under the program's own name.
        code = language::EnglishCode;
        lcid = language::EnglishLcid;
        main.setWindowTitle(host.programName());
        if (menu->actions().isEmpty() && !QFileInfo::exists(inProgramDir(".\\ENG.INI")))
            NoLanguageFiles = 1;
    } else {
        // The main window takes the language's font.
        SetMainWindowFont(lcid);
    }
    const QString text = language::languageFileName(code, FileKind::Text);
    const QString hint = language::languageFileName(code, FileKind::Hint);
    const QString print = language::languageFileName(code, FileKind::Print);
    // The language's files go over the program-named working copies only, never over
    // another language's own files.
    if (isWorkingCopy(host, state.WorkingTextFile, FileKind::Text) &&
        isWorkingCopy(host, state.WorkingHintFile, FileKind::Hint) &&
        isWorkingCopy(host, state.WorkingPrintFile, FileKind::Print)) {
        copyOver(text, state.WorkingTextFile);
        copyOver(hint, state.WorkingHintFile);
        copyOver(print, state.WorkingPrintFile);
    }
    // The text stores read the language's own files from now on.
    host.setStoreFileName(FileKind::Text, text);
    host.setStoreFileName(FileKind::Hint, hint);
    host.setStoreFileName(FileKind::Print, print);
    // The language's texts are read and written in its own code page
    // (ApplyLanguage changes it once pending edits are saved in the old one).
    if (LanguageApplyArmed)
        ApplyLanguage(lcid);
    else
        platform::setCurrentCodePage(language::codePageOfLanguage(lcid));
    LanguageApplyArmed = 1;
    // It is the current language now, and the one the next start selects.
    state.LanguageTextFile = text;
    state.LanguageHintFile = hint;
    state.LanguagePrintFile = print;
    state.LanguageId = lcid;
    host.setSavedLanguageId(QString::number(lcid));
    state.LanguageCode = code;
    // The caption names the language while the language menu is shown.
    main.setWindowTitle(menu->menuAction()->isVisible() ? host.programName() + " [" + code + "]"
                                                        : host.programName());
}

void TfrmLanguage::TakeStartFont(const QString& baseName)
{
    if (!host_)
        return;
    const qint32 selected = host_->languageState().LanguageId;
    for (const QString& file :
         platform::Paths::filesEndingWith(platform::paths().programDir(), QStringLiteral(".INI")))
        if (isLanguageFile(file, baseName, host_->programName())) {
            const Header header = readHeader(inProgramDir(file));
            if (header.lcid == selected && whyUnlisted(header).isEmpty()) {
                SetMainWindowFont(selected);
                return;
            }
        }
}

void TfrmLanguage::SetMainWindowFont(qint32 lcid)
{
    if (!host_)
        return;
    QMainWindow& main = *host_->mainWindow();
    QFont f = main.font();
    f.setPointSize(FontSize);
    const language::LanguageRecord* row = language::findLanguage(lcid);
    f.setFamily(QString::fromLatin1(row ? row->fontName : "Arial"));
    // The same font again (taken before the window first showed) changes nothing.
    main.setFont(f);
    main.setProperty("charset", row ? row->charset : 1);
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
    if (!host_ || !DMod)
        return;
    language::LanguageHost& host = *host_;
    language::LanguageState& state = host.languageState();
    QMainWindow& main = *host.mainWindow();
    // The language's row; an id the table lacks gives an empty one.
    const language::LanguageRecord& row = language::walkToLanguage(languageId);
    // Edits still pending are saved in the old code page before the new one applies.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveTranslationState();
    platform::dispatchPending();
    platform::setCurrentCodePage(language::codePageOfLanguage(languageId));
    // Only a language the table knows becomes the saved and current one.
    if (row.lcid != 0) {
        host.setSavedLanguageId(QString::number(row.lcid));
        state.LanguageId = row.lcid;
    }
    // A language without files of its own starts from the English ones.
    if (!QFileInfo::exists(inProgramDir(state.WorkingTextFile))) {
        copyOver(".\\ENG.INI", state.WorkingTextFile);
        copyOver(".\\ENG-H.INI", state.WorkingHintFile);
        copyOver(".\\ENG-P.INI", state.WorkingPrintFile);
        host.setStoreFileName(FileKind::Text, state.WorkingTextFile);
        host.setStoreFileName(FileKind::Hint, state.WorkingHintFile);
        host.setStoreFileName(FileKind::Print, state.WorkingPrintFile);
        MenuRebuildNeeded = 1;
    }
    // The language's files are the ones the stores name now.
    state.LanguageTextFile = host.storeFileName(FileKind::Text);
    state.LanguageHintFile = host.storeFileName(FileKind::Hint);
    state.LanguagePrintFile = host.storeFileName(FileKind::Print);
    // Every window starts from its built-in texts, so keys the new language
    // lacks show English, not the language shown before.
    app::text_states::restoreBuiltInAll();
    // Captions, then hints, come from the new files; only edited translations are
    // written back into them.
    const bool pending = TranslationPending;
    repointStore(DMod->IniFile, host.storeFileName(FileKind::Text), row.lcid);
    host.captionState()->restore();
    if (pending)
        host.captionState()->save();
    platform::dispatchPending();
    repointStore(DMod->IniFile1, host.storeFileName(FileKind::Hint), row.lcid);
    host.hintState()->restore();
    main.update();
    if (pending)
        host.hintState()->save();
    platform::dispatchPending();
    // The print labels follow the language too.
    repointStore(DMod->IniFile2, host.storeFileName(FileKind::Print), row.lcid);
    platform::dispatchPending();
    // Each store was opened once above; the states open and close their own.
    for (SettingsStore* s : {&DMod->IniFile, &DMod->IniFile1, &DMod->IniFile2}) {
        s->close();
        s->open();
    }
    // Every window takes the texts of the new language.
    RestoreTranslationState();
    // The run-time texts the restore gave their stored captions (Start
    // and Stop on a modem link are Dial and Hangup).
    host.refreshMainWindowTexts();
    // The language's character set, for the fonts of this window and the main window.
    const int charset = row.lcid != 0 ? row.charset : 1;
    setProperty("charset", charset);
    main.setProperty("charset", charset);
    // The text editor shows this window again, in the new texts.
    SelectControlForEditing(this);
    // Done: the usual cursor again, and the main window drawn in the new texts.
    QApplication::restoreOverrideCursor();
    main.update();
}

void TfrmLanguage::SaveTranslationState()
{
    language::LanguageHost* host = language::currentHost();
    if (!host || !frmLanguage->TranslationPending)
        return;
    host->captionState()->save();
    host->hintState()->save();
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
    if (!host_ || SwitchInProgress)
        return;
    language::LanguageHost& host = *host_;
    app::SaveOperation saves; // the pending edits and the new language's files: one box
    // One switch at a time; the status bar says the language is loading.
    SwitchInProgress = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host.setStatusText(2, TUtility::GetMessageText(msgtext::Loading));
    // Pending translations go into the old language's files first, under a saving notice.
    if (TranslationPending) {
        QWidget* notice = host.createSavingNotice();
        if (notice)
            notice->show();
        host.captionState()->save();
        host.hintState()->save();
        app::text_states::savePrintLabels();
        platform::dispatchPending();
        delete notice;
    }
    // The new language's files, code page and texts.
    SelectLanguage(languageId, QString());
    platform::dispatchPending();
    // The main window's buttons, status bar and notebook take the language's fonts.
    host.translateButtons();
    // The text editor shows this window again, in the new texts.
    SelectControlForEditing(this);
    update();
    // The editor's language list selects the line of the language's code (the text
    // after the bracketed id).
    if (frmNewText)
        frmNewText->SelectLanguageLine(host.languageState().LanguageCode);
    // Nothing is pending in the new language; this window's own texts are translated.
    TranslationPending = 0;
    TranslateControl(this);
    // The status bar says the language is loaded.
    host.setStatusText(2, TUtility::GetMessageText(MsgLanguageLoaded));
    platform::dispatchPending();
    // The switch is over and is remembered as made.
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
    const qint32 id = host_ ? host_->languageState().LanguageId : language::EnglishLcid;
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
        TUtility::ShowMessageBox(QStringLiteral("Language Switch Error"), QStringLiteral("OOPS"), msgbox::Buttons::Ok);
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
    if (!control || !host_)
        return;
    const QString names[3] = {host_->storeFileName(FileKind::Text), host_->storeFileName(FileKind::Hint),
                              host_->storeFileName(FileKind::Print)};
    for (int i = 0; i < 3; ++i) {
        const QString path = platform::paths().storeFile(names[i]);
        if (!QFileInfo::exists(path)) {
            platform::dispatchPending();
            continue;
        }
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            TUtility::ShowMessageBox(QStringLiteral("Error opening ") + names[i], QString(), msgbox::Buttons::Ok);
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
