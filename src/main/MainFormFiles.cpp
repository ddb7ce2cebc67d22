// The configuration file commands on the main window: New (button and menu),
// Load, Save, Export, Save as Defaults, the save question before changes are
// discarded, and the default configuration that the start-up loads.
#include "main/MainForm.h"

#include "app/SaveFailures.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/files/ProgramFileServices.h"
#include "config/model/MiscSection.h"
#include "editor/MiscPage.h"
#include "image/PanelImage.h"
#include "main/SessionLink.h"
#include "main/StatusPanels.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Save mode accepts any name and open mode only an existing file. Cancel or an empty selection
// gives nothing; otherwise the first selected file is returned.
std::optional<QString> runFileDialog(QWidget* owner, const files::FileDialogRequest& r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(r.folder);
    dialog.setNameFilter(qtFileFilter(r.filter));
    // The dialog appends the extension when the user types a name without one.
    dialog.setDefaultSuffix(r.defaultExtension);
    if (!r.defaultName.isEmpty())
        dialog.selectFile(r.defaultName + QLatin1Char('.') + r.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Field text converted to the single-byte form that the configuration files hold.
QByteArray bytesOf(const QLineEdit* field)
{
    return platform::textToBytes(field->text());
}

} // namespace

QString qtFileFilter(const QString& filter)
{
    // Pairs are taken as caption then patterns, and an odd last part is dropped.
    // "Config|*.C64R;*.C64" gives "Config (*.C64R *.C64)"; "A|*.a|B|*.b" gives "A (*.a);;B (*.b)";
    // an empty filter gives an empty string.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// Real file dialogs by default. Every other seam does nothing and SessionPanel reports no panel
// until InstallEvents or InstallFileCommands replaces it.
MainFormFileSeams::MainFormFileSeams()
{
    auto nothing = [] {};
    AskSaveFileName = [](QWidget* owner, const files::FileDialogRequest& r) {
        return runFileDialog(owner, r, QFileDialog::AcceptSave);
    };
    AskOpenFileName = [](QWidget* owner, const files::FileDialogRequest& r) {
        return runFileDialog(owner, r, QFileDialog::AcceptOpen);
    };
    StoreActivePage = nothing;
    PageChangeFromLoad = nothing;
    ReinitialiseAndShowPages = nothing;
    UpdatePanelModelPages = nothing;
    ClearEventTable = nothing;
    ApplyUserRights = nothing;
    SetConfigFileLoaded = nothing;
    SetSiteCodeAccepted = [](bool) {};
    ClearAccessCodeMark = nothing;
    SessionPanel = [] { return std::optional<files::SessionPanel>(); };
    CopyStoredClockToPanelClock = nothing;
}

// ---- the host

QString MainFormFileHost::messageText(int number) { return TUtility::GetMessageText(number); }

int MainFormFileHost::showMessageBox(const QString& text, const QString& caption, int type)
{
    return TUtility::ShowMessageBox(text, caption, type);
}

void MainFormFileHost::showError(const QString& text)
{
    TUtility::ShowMessageBox(text, TUtility::GetMessageText(msgbox::Caption::Error), msgbox::Buttons::Ok);
}

void MainFormFileHost::reportFailedSave(const QString& text) { app::reportFailedSave(text); }

void MainFormFileHost::addLogEntry(const QString& text) { form_.Hooks.AddLogEntry(text); }
void MainFormFileHost::setStatusText(const QString& text) { form_.SetStatusText(2, text); }
bool MainFormFileHost::tracingOn() { return form_.TracingOn(); }
void MainFormFileHost::writeTraceLog(const QString& line) { form_.Hooks.WriteTraceLog(line); }
QString MainFormFileHost::displayText(const QByteArray& singleByte) { return platform::bytesToText(singleByte); }

std::optional<QString> MainFormFileHost::askSaveFileName(const files::FileDialogRequest& request)
{
    return form_.FileSeams.AskSaveFileName(&form_, request);
}

std::optional<QString> MainFormFileHost::askOpenFileName(const files::FileDialogRequest& request)
{
    return form_.FileSeams.AskOpenFileName(&form_, request);
}

QString MainFormFileHost::programDir() { return platform::paths().programDir(); }
QString MainFormFileHost::currentDir() { return platform::paths().currentDir(); }

QString MainFormFileHost::lastConfigFolder()
{
    const QString text = form_.LastConfigFolder->text();
    // An empty field is reported as the commands' NoFolderYet placeholder, which they treat as no
    // folder remembered.
    return text.isEmpty() ? QString::fromLatin1(files::ConfigFileCommands::NoFolderYet) : text;
}

void MainFormFileHost::setLastConfigFolder(const QString& folder)
{
    form_.LastConfigFolder->setText(folder);
    // Kept at once, so the folder survives a run that does not end through Exit.
    if (DMod) {
        // Written to the settings store under the window's section and flushed; a failed flush is
        // reported. Without DMod, only the field changes.
        DMod->RegFile.writeString(QStringLiteral("TMainForm"), QStringLiteral("LastConfigFolder.Text"), folder);
        if (!DMod->RegFile.flush())
            app::reportFailedStoreSave(DMod->RegFile);
    }
}

files::HeaderFields MainFormFileHost::headerFields()
{
    files::HeaderFields f;
    f.location = bytesOf(form_.edtLocation);
    f.phone = bytesOf(form_.edtPhone);
    f.areaLetters = bytesOf(form_.edtAreaLetters);
    f.keypadName = bytesOf(form_.edtKeypadName);
    f.account = bytesOf(form_.edtAccount);
    // The radio button decides whether new file names come from the account or from the location.
    f.namesFromAccount = form_.rbAccount->isChecked();
    f.siteCodeText = bytesOf(form_.edtSiteCode);
    return f;
}

void MainFormFileHost::setHeaderFields(const files::HeaderFields& f)
{
    form_.edtLocation->setText(platform::bytesToText(f.location));
    form_.edtPhone->setText(platform::bytesToText(f.phone));
    form_.edtAreaLetters->setText(platform::bytesToText(f.areaLetters));
    form_.edtKeypadName->setText(platform::bytesToText(f.keypadName));
    form_.edtAccount->setText(platform::bytesToText(f.account));
    (f.namesFromAccount ? form_.rbAccount : form_.rbLocation)->setChecked(true);
    form_.edtSiteCode->setText(platform::bytesToText(f.siteCodeText));
}

void MainFormFileHost::clearModifiedMarks()
{
    // The access code's modified mark lives in its dialog, so it is cleared through the seam.
    form_.edtPhone->setModified(false);
    form_.FileSeams.ClearAccessCodeMark();
}

void MainFormFileHost::clearDaylightSavingEdited() { DstEdited = 0; }

void MainFormFileHost::showFilePanelVersionLabel() { form_.lblFilePanelVersion->show(); }

void MainFormFileHost::setVersionButtonEnabled(bool on) { form_.btnVersion->setEnabled(on); }

void MainFormFileHost::showFileLabels(const QString& panelVersion, const QString& dataVersion)
{
    // The panel label changes only when a panel version is given; the data-version label is always
    // set and shown, even when empty.
    if (!panelVersion.isEmpty()) {
        form_.lblFilePanelVersion->setText(panelVersion);
        form_.lblFilePanelVersion->show();
    }
    form_.lblFileDataVersion->setText(dataVersion);
    form_.lblFileDataVersion->show();
}

QString MainFormFileHost::configName() { return form_.ConfigName; }
QString MainFormFileHost::configTitle() { return form_.ConfigTitle; }
void MainFormFileHost::setConfigTitle(const QString& title) { form_.ConfigTitle = title; }

void MainFormFileHost::storeActivePage() { form_.FileSeams.StoreActivePage(); }
void MainFormFileHost::showAllPages() { form_.Hooks.ShowAllPages(); }
void MainFormFileHost::pageChangeFromLoad() { form_.FileSeams.PageChangeFromLoad(); }
void MainFormFileHost::reinitialiseAndShowPages() { form_.FileSeams.ReinitialiseAndShowPages(); }
void MainFormFileHost::updatePanelModelPages() { form_.FileSeams.UpdatePanelModelPages(); }
void MainFormFileHost::clearEventTable() { form_.FileSeams.ClearEventTable(); }

void MainFormFileHost::setEventButtonsAfterNew()
{
    // After New, Load follows the operator's right, and Save and Print stay off because there is
    // no log to save or print.
    form_.btnEVLoad->setEnabled(form_.Hooks.HasRight(operators::GetEvents));
    form_.btnEVSave->setEnabled(false);
    form_.btnEVPrint->setEnabled(false);
}

void MainFormFileHost::clearEventsRetrieved() { form_.EventsRetrieved = 0; }
void MainFormFileHost::applyUserRights() { form_.FileSeams.ApplyUserRights(); }
void MainFormFileHost::setConfigFileLoaded() { form_.FileSeams.SetConfigFileLoaded(); }
void MainFormFileHost::setSiteCodeAccepted(bool on) { form_.FileSeams.SetSiteCodeAccepted(on); }
void MainFormFileHost::copyStoredClockToPanelClock() { form_.FileSeams.CopyStoredClockToPanelClock(); }

QByteArray MainFormFileHost::filePassword() { return operators::Operators().filePassword; }
bool MainFormFileHost::filesProtected() { return operators::Operators().filesProtected; }

bool MainFormFileHost::mayOverrideFilePassword()
{
    // The override of a file password uses the same right as event files.
    return operators::Operators().currentHas(operators::OverrideEventEncryption);
}

std::optional<files::SessionPanel> MainFormFileHost::sessionPanel() { return form_.FileSeams.SessionPanel(); }
void MainFormFileHost::packImageIfAny()
{
    // Packed only when a panel image exists.
    if (CurrentPanel)
        CurrentPanel->Pack();
}

files::BlockChecksums MainFormFileHost::pcBlockCrc()
{
    files::BlockChecksums crc{};
    // Copies the first crc.size() entries, so PcBlockCrc must hold at least that many;
    // setPcBlockCrc copies all of them back.
    std::copy_n(PcBlockCrc.begin(), crc.size(), crc.begin());
    return crc;
}

void MainFormFileHost::setPcBlockCrc(const files::BlockChecksums& crc)
{
    std::copy(crc.begin(), crc.end(), PcBlockCrc.begin());
}

void MainFormFileHost::replaceImageObject(std::uint8_t dataVersion) { ReplaceCurrentPanel(dataVersion); }

store::EntryRead MainFormFileHost::readStoreEntry(const QString& name)
{
    return files::readStoreRootEntry(name);
}

KeptEntry MainFormFileHost::keepUnreadableStoreEntry(const QString& name)
{
    return files::keepStoreRootEntry(name);
}

store::StoreOutcome MainFormFileHost::writeStoreEntry(const QString& name, const QByteArray& bytes)
{
    // Writes to the root store are made under the program's name; the Then variant hands its
    // completion callback on by move.
    return files::writeStoreRootEntry(form_.ProgramName, name, bytes);
}

void MainFormFileHost::writeStoreEntryThen(const QString& name, const QByteArray& bytes, store::WhenWritten written)
{
    files::writeStoreRootEntryThen(form_.ProgramName, name, bytes, std::move(written));
}

// ---- the window side

void TMainForm::InstallFileCommands()
{
    QWidget* central = centralWidget();
    auto* row = new QHBoxLayout;
    // Line edits and labels are made on the central widget with an object name; the edits are
    // capped in width.
    auto field = [central](const char* name, int width) {
        auto* e = new QLineEdit(central);
        e->setObjectName(name);
        e->setMaximumWidth(width);
        return e;
    };
    auto label = [central](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, central);
        l->setObjectName(name);
        return l;
    };
    rbLocation = new QRadioButton(QStringLiteral("Location"), central);
    rbLocation->setObjectName("rbLocation");
    rbLocation->setToolTip(QStringLiteral("New file names from the location"));
    edtLocation = field("edtLocation", 220);
    rbAccount = new QRadioButton(QStringLiteral("Account"), central);
    rbAccount->setObjectName("rbAccount");
    rbAccount->setToolTip(QStringLiteral("New file names from the account"));
    edtAccount = field("edtAccount", 120);
    rbLocation->setChecked(true);
    edtSiteCode = field("edtSiteCode", 90);
    // Length caps on the site code, area letters and keypad name.
    edtSiteCode->setMaxLength(8);
    edtAreaLetters = field("edtAreaLetters", 160);
    edtAreaLetters->setMaxLength(16);
    lblKeypadName = label("lblKeypadName", QStringLiteral("Keypad Name"));
    edtKeypadName = field("edtKeypadName", 160);
    edtKeypadName->setMaxLength(16);
    lblFilePanelVersion = label("lblFilePanelVersion", QString());
    lblFileDataVersion = label("lblFileDataVersion", QString());
    // Shown by the tracing marker, and the file labels once a file is loaded or renewed.
    for (QWidget* w : std::initializer_list<QWidget*>{edtAreaLetters, lblKeypadName, edtKeypadName,
                                                      lblFilePanelVersion, lblFileDataVersion})
        w->hide();
    row->addWidget(rbLocation);
    row->addWidget(edtLocation);
    row->addWidget(rbAccount);
    row->addWidget(edtAccount);
    // The access code is never shown in clear: its field stays hidden and
    // is filled and read by the access-code dialog and the file commands.
    edtSiteCode->hide();
    row->addWidget(edtAreaLetters);
    row->addWidget(lblKeypadName);
    row->addWidget(edtKeypadName);
    row->addStretch();
    row->addWidget(lblFilePanelVersion);
    row->addWidget(lblFileDataVersion);
    // Above the configuration buttons and the notebook.
    if (auto* outer = qobject_cast<QBoxLayout*>(central->layout()))
        outer->insertLayout(qMax(0, outer->indexOf(Page) - 1), row);

    // The host comes first, because the commands are built on a reference to it.
    fileHost_ = std::make_unique<MainFormFileHost>(*this);
    fileCommands_ = std::make_unique<files::ConfigFileCommands>(*fileHost_);

    connect(btnNew, &QPushButton::clicked, this, &TMainForm::btnNewClick);
    connect(btnLoad, &QPushButton::clicked, this, &TMainForm::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TMainForm::btnSaveClick);
    connect(CFGNew, &QAction::triggered, this, &TMainForm::CFGNewClick);
    connect(CFGLoad, &QAction::triggered, this, &TMainForm::btnLoadClick);
    connect(CFGSave, &QAction::triggered, this, &TMainForm::CFGSaveClick);
    connect(SaveasDefaults, &QAction::triggered, this, &TMainForm::SaveasDefaultsClick);
    connect(Export, &QAction::triggered, this, &TMainForm::ExportClick);

    // The rights refresh, the access-code state and the session of this window.
    FileSeams.ApplyUserRights = [this] { ApplyUserRights(); };
    // Read, change and write back the access state, so that only siteCodeAccepted changes.
    FileSeams.SetConfigFileLoaded = [this] { ConfigFileLoaded = 1; };
    FileSeams.SetSiteCodeAccepted = [this](bool on) {
        operators::AccessState s = Rights.ReadAccess();
        s.siteCodeAccepted = on;
        Rights.WriteAccess(s);
    };
    // No panel is reported without a session object or outside a running session; the panel
    // version is handed on as a float.
    FileSeams.SessionPanel = [this] {
        if (!Session || !Hooks.InSession())
            return std::optional<files::SessionPanel>();
        const panellink::PanelIdentity& id = Session->state().Identity;
        return std::optional<files::SessionPanel>(files::SessionPanel{float(id.panelVersion), id.dataVersion});
    };
    FileSeams.CopyStoredClockToPanelClock = [this] {
        if (Session)
            Session->state().PanelClock.bytes = StoredClock;
    };

    // These hooks let the start-up, other windows and Exit reach the file commands through this
    // window.
    Hooks.LoadDefaultConfiguration = [this] { fileCommands_->LoadOrBuildDefaults(); };
    Hooks.NewConfiguration = [this] { CFGNewClick(); };
    Hooks.ClearInstallationNotes = [] { MiscOptions.Notes().Clear(); };
    Hooks.ConfirmSaveChanges = [this] { return ConfirmSaveChanges(); };
}

// One file command at a time: a second one, entered from the dialogs' event
// loop (a menu shortcut, the window manager's close running Exit), would work
// on the configuration the first is still saving or loading.
template <class Command> void TMainForm::runFileCommand(Command command)
{
    // A second command entered from a dialog's event loop simply returns; ConfirmSaveChanges then
    // reports false.
    if (fileCommandRunning_)
        return;
    fileCommandRunning_ = true;
    // The file, the store, the settings and the system log: one box.
    app::SaveOperation saves;
    // A menu command or a shortcut takes no focus from the page: store it here.
    StoreActivePage();
    // Runs inside the SaveOperation's scope, so the failures of the command's saves are gathered
    // before the flag is cleared.
    command();
    fileCommandRunning_ = false;
}

bool TMainForm::ConfirmSaveChanges()
{
    // Stays false when another file command runs and the lambda is skipped; RunExit takes that as
    // Cancel and keeps the program running.
    bool goOn = false; // refused while another file command runs: the caller stops
    runFileCommand([&] { goOn = fileCommands_->ConfirmSaveChanges(); });
    return goOn;
}

bool TMainForm::LoadConfigFile(const QString& fileName)
{
    // Runs outside runFileCommand: no guard flag, gathered save box or page store surrounds it.
    return fileCommands_->LoadConfigFile(fileName);
}

void TMainForm::btnNewClick()
{
    runFileCommand([this] { fileCommands_->New(); });
}

void TMainForm::CFGNewClick()
{
    runFileCommand([this] { fileCommands_->NewFromMenu(); });
}

void TMainForm::btnLoadClick()
{
    runFileCommand([this] { fileCommands_->Load(); });
}

void TMainForm::btnSaveClick()
{
    runFileCommand([this] { fileCommands_->Save(); });
}

void TMainForm::CFGSaveClick()
{
    btnSaveClick();
}

void TMainForm::SaveasDefaultsClick()
{
    runFileCommand([this] { fileCommands_->SaveAsDefaults(); });
}

void TMainForm::ExportClick()
{
    // The flag mirrors the commands' own, which is reset on every way out.
    runFileCommand([this] {
        // ExportUnprotected is 1 only for the duration of the Export call.
        ExportUnprotected = 1;
        fileCommands_->Export();
        ExportUnprotected = 0;
    });
}
