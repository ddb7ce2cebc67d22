// The Events tab's commands on the main window: Retrieve and Clear of the
// panel's event log, Load and Save of event files, the printout, and the
// decoding of the log into the event table.
#include "main/MainForm.h"

#include "app/SaveFailures.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "config/files/ContainerFile.h"
#include "events/EventFile.h"
#include "events/EventState.h"
#include "events/EventTexts.h"
#include "events/ui/EventPrintout.h"
#include "events/ui/EventTableModel.h"
#include "events/ui/EventsTab.h"
#include "main/SessionLink.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>

namespace {

// Numbers of the message texts fetched through msg(); each enumerator names the text it is used
// for in the commands below.
enum Msg {
    MsgEventFiles = 47,
    MsgPanelEvents = 48,
    MsgEvents = 49,
    MsgEventsRetrieved = 116,
    MsgEventFileLoaded = 117,
    MsgEventFileSaved = 118,
    MsgClearQuestion = 179,
};
// What the remembered-folder field holds until a folder is remembered.
const QLatin1String NoFolderYet("LastEventsFolder");
// Name of the subfolder that eventsFolder creates beside the program when no folder is remembered;
// the error box names it too.
const QLatin1String EventsFolderName("Events");

QString msg(int n)
{
    return TUtility::GetMessageText(n);
}

// Each command checks the operator's right again when clicked, because a menu action or a direct
// call can reach it while the button's state lags behind.
bool has(int right)
{
    return operators::Operators().currentHas(right);
}

// Message texts are never format strings: the file name replaces the %s.
QString withFileName(int message, const QString& fileName)
{
    // Only the first %s is replaced, by position. For example, "Saved %s" with "a.evt" gives
    // "Saved a.evt". A "%1" or "%s" inside the file name stays as it is, and a text without %s
    // comes back without the name.
    QString out = msg(message);
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0)
        out.replace(at, 2, fileName);
    return out;
}

QString withProtectedPrefix(const QString& text)
{
    // When files are password protected, the PasswordProtected text and a space come before the
    // text; otherwise the text is returned unchanged.
    return operators::Operators().filesProtected ? msg(msgtext::PasswordProtected) + QLatin1Char(' ') + text : text;
}

// A file name proposed from the location text stays a name in the folder.
QString proposedName(QString text)
{
    // Each '/', '\\' and ':' becomes '_', then every ".." becomes "_" until none is left. For
    // example, "Site/A..B:1" gives "Site_A_B_1", so the dialog's default name cannot point into
    // another folder.
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        text.replace(c, QLatin1Char('_'));
    while (text.contains(QLatin1String("..")))
        text.replace(QLatin1String(".."), QLatin1String("_"));
    return text;
}

QString eventFileFilter()
{
    // For an extension X, the result is "<text>(*.X) |*.X", in the caption|pattern form that
    // qtFileFilter turns into Qt's filter form.
    const QString pattern = QStringLiteral("*.") + QLatin1String(events::EventFileExtension);
    return msg(MsgEventFiles) + QLatin1Char('(') + pattern + QStringLiteral(") |") + pattern;
}

// The link's EventLog; a window without a link keeps its own.
events::EventLogImage& eventLog(TMainForm& form)
{
    // One zero-initialised image is shared by every window without a session; Clear's header write
    // and a loaded file's log land in it.
    static events::EventLogImage detached{};
    return form.Session ? form.Session->state().EventLog : detached;
}

bool eventReadQueued(const TMainForm& form)
{
    // 'F' is the event-read command. It counts while it is only queued as pending and while it is
    // the active command, so a read that has not started yet is not taken as cut off.
    if (!form.Session)
        return false;
    const panellink::LinkState& s = form.Session->state();
    return s.ActiveCommand == 'F' || s.PendingCommand == 'F';
}

// Today's date in the user's long form, with abbreviated names.
QString todayText()
{
    // The user's long date form is kept, with only full day and month names shortened. For
    // example, "dddd, MMMM d, yyyy" becomes "ddd, MMM d, yyyy".
    QString format = QLocale::system().dateFormat(QLocale::LongFormat);
    format.replace(QLatin1String("dddd"), QLatin1String("ddd"));
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return QLocale::system().toString(QDate::currentDate(), format);
}

// Scoped wait cursor: the destructor restores the cursor on every return path of the function that
// holds it.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Sets the referenced flag for the lifetime of the object and clears it on every way out; the
// print command uses it against re-entry while the dialog and the printing dispatch events.
struct RunningFlag {
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    bool& flag_;
};

} // namespace

// Must run before any other member here, because they dereference EventsPage. The Retrieve button
// is checkable so that its pressed state shows a read in progress.
void TMainForm::InstallEvents()
{
    EventsPage = new EventsTab(TabEvents);
    btnEVRetrieve->setCheckable(true);
    connect(btnEVRetrieve, &QPushButton::clicked, this, &TMainForm::btnEVRetrieveClick);
    connect(btnEVClear, &QPushButton::clicked, this, &TMainForm::btnEVClearClick);
    connect(btnEVLoad, &QPushButton::clicked, this, &TMainForm::btnEVLoadClick);
    connect(btnEVSave, &QPushButton::clicked, this, &TMainForm::btnEVSaveClick);
    connect(btnEVPrint, &QPushButton::clicked, this, &TMainForm::btnEVPrintClick);
    connect(EVLoad, &QAction::triggered, this, &TMainForm::btnEVLoadClick);
    connect(EVSave, &QAction::triggered, this, &TMainForm::EVSaveClick);
    connect(EVPrint, &QAction::triggered, this, &TMainForm::EVPrintClick);
    // Lets the file commands (New, Load of a configuration) empty the event table through the same
    // clear-only decode.
    FileSeams.ClearEventTable = [this] { DecodeEventLog(true); };
}

// ---- decoding and texts ------------------------------------------------------------

void TMainForm::DecodeEventLog(bool clearOnly)
{
    events::EventLogState& ev = events::Events();
    // Retrieve and Clear need a log that did not come from a file and a running session, plus the
    // operator's right for each.
    const bool live = !ev.EventsFromFile && Hooks.InSession();
    btnEVRetrieve->setEnabled(live && has(operators::GetEvents));
    btnEVClear->setEnabled(live && has(operators::AllowEventsDelete));

    const events::EventLogImage& log = eventLog(*this);
    // The trace dump is written before decoding and also on clear-only, with DumpSize bytes of the
    // image starting at DumpOffset.
    if (TracingOn())
        files::writeDumpFile(ProgramDir, QStringLiteral("events.dmp"),
                             QByteArray(reinterpret_cast<const char*>(log.data()) + events::DumpOffset,
                                        static_cast<qsizetype>(events::DumpSize)));
    // Emptied first, so a clear-only call leaves zero rows and the status panel shows 0.
    ev.EventRows = events::EventTable{};
    if (!clearOnly) {
        // A file's log is read with the file's own version texts; the
        // firmware is the last identified panel's when the file has none.
        const QString dataVersion = ev.EventsFromFile ? ev.FileDataVersion
                                                      : (lblDataVersion ? lblDataVersion->text() : QString());
        // 0 stands for an unknown firmware. A file whose panel-version caption yields no number
        // falls back to the session's identified panel, even though the log came from the file.
        int firmware = ev.EventsFromFile ? events::firmwareFromCaption(ev.FilePanelVersion) : 0;
        if (firmware == 0 && Session)
            firmware = Session->state().Identity.panelVersion;
        // The chosen list number is what LoggedEventText and the printout later use to pick row
        // templates, so it must be set before any row is shown.
        ev.EventListNo = events::chooseEventList(dataVersion, firmware);
        ev.EventRows = events::decodeEventLog(log);
    }
    // The model is refreshed only after EventRows is final; the status bar's panel 3 shows the row
    // count.
    EventsPage->Model->refresh();
    SetStatusText(3, QString::number(ev.EventRows.count));
}

QString TMainForm::GetListItemText(const QListWidget* list, int row) const
{
    return events::templateRow(EventsTab::itemsOf(list), row);
}

QString TMainForm::LoggedEventText(int loggedRow) const
{
    // Depends on EventListNo from the last decode: the same logged row can sit at different rows
    // in different template lists.
    const std::uint8_t listNo = events::Events().EventListNo;
    return GetListItemText(EventsPage->listFor(listNo),
                           events::rowOf(static_cast<events::LoggedRow>(loggedRow), listNo));
}

// ---- enabling ------------------------------------------------------------------

void TMainForm::ApplyEventCommandLimits()
{
    // EventsPage is null until InstallEvents has run.
    if (!EventsPage)
        return;
    EventsTab& tab = *EventsPage;
    if (tab.ReadRunning && !eventReadQueued(*this)) {
        // The read was cut off (another request, or the end of the session):
        // the memory holds part of a new log over the one on show.
        tab.ReadRunning = false;
        // StaleLog keeps Save and Print off until a complete read or a successful file load clears
        // it.
        tab.StaleLog = true;
        btnEVRetrieve->setChecked(false);
    }
    // Only disabling happens here. Enabling comes from EventLogRetrieved, a successful load and
    // the New command's button reset, so a call cannot turn a refused command back on.
    if (tab.ReadRunning)
        btnEVLoad->setEnabled(false);
    if (tab.ReadRunning || tab.StaleLog) {
        btnEVSave->setEnabled(false);
        btnEVPrint->setEnabled(false);
    }
    // The menu actions copy the buttons, so they are set last, after every button change above.
    EVLoad->setEnabled(btnEVLoad->isEnabled());
    EVSave->setEnabled(btnEVSave->isEnabled());
    EVPrint->setEnabled(btnEVPrint->isEnabled());
}

// ---- Retrieve and Clear --------------------------------------------------------------

void TMainForm::btnEVRetrieveClick()
{
    // Qt has already toggled the checkable button on this click; resetting the check makes it show
    // whether a read really runs.
    if (!Session || EventsPage->ReadRunning) {
        btnEVRetrieve->setChecked(EventsPage->ReadRunning);
        return;
    }
    SetStatusText(3, QStringLiteral(" "));
    btnRealTime->setEnabled(false);
    btnEVRetrieve->setChecked(true);
    EnableCommsControls(false, false);
    WriteTraceLog(QStringLiteral("Retrieving Events"));
    // The read is queued on the link state rather than sent. ReadRunning is set after it, so that
    // ApplyEventCommandLimits finds 'F' pending and does not take the read as cut off.
    Session->state().PendingCommand = 'F';
    EventsPage->ReadRunning = true;
    ApplyEventCommandLimits();
}

void TMainForm::EventLogRetrieved()
{
    EventsTab& tab = *EventsPage;
    tab.ReadRunning = false;
    tab.StaleLog = false;
    btnEVSave->setEnabled(has(operators::AllowEventsSave));
    btnEVPrint->setEnabled(has(operators::PrintEvents));
    // Cleared before decoding, so that DecodeEventLog uses the live version labels and can enable
    // Retrieve and Clear again.
    events::Events().EventsFromFile = 0;
    DecodeEventLog(false);
    EnableCommsControls(true, false);
    // Reset to 0 by the file host's clearEventsRetrieved.
    EventsRetrieved = 1;
    btnEVRetrieve->setChecked(false);
    Hooks.AddLogEntry(msg(MsgEventsRetrieved));
    ApplyEventCommandLimits();
}

void TMainForm::btnEVClearClick()
{
    if (!Session || EventsPage->ReadRunning)
        return;
    if (TUtility::ShowMessageBox(msg(MsgClearQuestion), msg(msgbox::Caption::Query),
                                 msgbox::Buttons::YesNo | msgbox::Icon::Question) != msgbox::Answer::Yes)
        return;
    // Marks the clear as this window's, so that EventLogCleared logs only clears asked for here.
    EventsPage->ClearAsked = true;
    Session->setPanelRequest('f');
    // The local image's header byte is zeroed and the table emptied at once, without waiting for
    // the panel to answer request 'f'.
    eventLog(*this)[events::HeaderByteOffset] = 0;
    DecodeEventLog(true);
    ApplyEventCommandLimits();
}

void TMainForm::EventLogCleared()
{
    // A cleared notice without a pending request from this window is ignored; a second notice
    // after the first is ignored too.
    if (!EventsPage->ClearAsked)
        return;
    EventsPage->ClearAsked = false;
    Hooks.AddLogEntry(LoggedEventText(static_cast<int>(events::LoggedRow::EventBufferClearedFromPc)));
}

// ---- event files ------------------------------------------------------------------

namespace {

// The remembered folder, or the program's "Events" folder (made when
// missing); nothing when that cannot be made.
std::optional<QString> eventsFolder(TMainForm& form)
{
    // An empty field or the NoFolderYet placeholder means no folder is remembered yet.
    const QString last = form.LastEventsFolder->text();
    if (!last.isEmpty() && last != NoFolderYet)
        return last;
    const QString folder = QDir(form.ProgramDir.isEmpty() ? QDir::currentPath() : form.ProgramDir)
                               .filePath(EventsFolderName);
    // mkpath also succeeds when the folder already exists; it fails only when the folder cannot be
    // made, and then the caller's command stops.
    if (!QDir().mkpath(folder)) {
        TUtility::ShowMessageBox(QStringLiteral("Cannot Create Directory ") + EventsFolderName,
                                 msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
        return std::nullopt;
    }
    return folder;
}

void rememberFolderOf(TMainForm& form, const QString& fileName)
{
    // Keeps the absolute folder with a trailing slash. For example, "C:/Logs/site.evt" leaves
    // "C:/Logs/".
    form.LastEventsFolder->setText(QFileInfo(fileName).absolutePath() + QLatin1Char('/'));
}

} // namespace

void TMainForm::btnEVSaveClick()
{
    if (!has(operators::AllowEventsSave) || EventsPage->ReadRunning || EventsPage->StaleLog)
        return;
    app::SaveOperation saves; // the file and the system log: one box
    events::EventLogState& ev = events::Events();
    QString defaultName;
    std::optional<QString> folder;
    // A log from a file proposes that file's base name in that file's folder, and the remembered
    // folder is not consulted.
    if (ev.EventsFromFile) {
        const QFileInfo loaded(ev.LoadedFileName);
        defaultName = loaded.completeBaseName();
        folder = loaded.absolutePath();
    } else {
        const QString location = edtLocation->text();
        // EvLocn, set here from the location field or the Events text, is what WriteEventFile
        // stores as the file's location.
        EventsPage->EvLocn->setText(location.isEmpty() ? msg(MsgEvents) : location);
        defaultName = location.isEmpty() ? msg(msgtext::Untitled) : proposedName(location);
    }
    if (!folder)
        folder = eventsFolder(*this);
    if (!folder)
        return;
    const QString extension = QLatin1String(events::EventFileExtension);
    const auto chosen = FileSeams.AskSaveFileName(this, {*folder, defaultName, extension, eventFileFilter()});
    if (!chosen)
        return;
    // The suffix must match the extension exactly, letter case included; any other name is refused
    // with a box and nothing is written.
    if (QFileInfo(*chosen).suffix() != extension) {
        TUtility::ShowMessageBox(msg(msgtext::InvalidExtension), msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
        return;
    }
    // WriteEventFile reports its own failure, so the log, status and remembered folder change only
    // after a successful write.
    if (!WriteEventFile(*chosen))
        return;
    const QString text = withProtectedPrefix(withFileName(MsgEventFileSaved, *chosen));
    Hooks.AddLogEntry(text);
    SetStatusText(2, text);
    rememberFolderOf(*this, *chosen);
}

void TMainForm::EVSaveClick()
{
    btnEVSaveClick();
}

bool TMainForm::WriteEventFile(const QString& fileName)
{
    const events::EventLogState& ev = events::Events();
    events::EventFileContent content;
    // A log from a file keeps the file's own version texts; a live log takes the labels' texts, or
    // empty ones without labels.
    const QString panelVersion = ev.EventsFromFile ? ev.FilePanelVersion : lblPanelVersion ? lblPanelVersion->text() : QString();
    const QString dataVersion = ev.EventsFromFile ? ev.FileDataVersion : lblDataVersion ? lblDataVersion->text() : QString();
    content.panelVersion = platform::textToBytes(panelVersion);
    content.dataVersion = platform::textToBytes(dataVersion);
    content.location = platform::textToBytes(EventsPage->EvLocn->text());
    // The whole image is stored, whatever part of it the decode used.
    content.log = eventLog(*this);
    QString error;
    // The operator's file password protects the container. On failure, the error text it fills is
    // passed on to the failed-save report.
    if (!files::WriteContainerFile(fileName, operators::Operators().filePassword, events::buildEventPayload(content),
                                   files::EventFileVersion, files::ContainerEnvironment{ProgramDir, {}}, &error)) {
        app::reportFailedSave(app::failedSaveText(fileName, error));
        return false;
    }
    return true;
}

void TMainForm::btnEVLoadClick()
{
    // Refused during a read, because a load would replace the image the read is filling.
    if (!has(operators::GetEvents) || EventsPage->ReadRunning)
        return;
    const auto folder = eventsFolder(*this);
    if (!folder)
        return;
    const auto chosen = FileSeams.AskOpenFileName(
        this, {*folder, QString(), QLatin1String(events::EventFileExtension), eventFileFilter()});
    if (!chosen)
        return;
    // The cursor stays busy for the read and decode and is restored on every return below.
    WaitCursor wait;
    if (!LoadEventFile(*chosen)) {
        // The log on show is gone with the attempt: an empty table, and
        // nothing to save or print that could pass for the file's.
        EventsPage->StaleLog = true;
        // EventsFromFile is already 1 after a failed attempt, so this clear-only decode also
        // leaves Retrieve and Clear disabled.
        DecodeEventLog(true);
        SetStatusText(2, msg(msgtext::InvalidFormat));
        ApplyEventCommandLimits();
        return;
    }
    Hooks.AddLogEntry(withFileName(MsgEventFileLoaded, *chosen));
    // Save and Print come back by right only after a good load; ApplyEventCommandLimits then
    // copies them to the menu.
    btnEVSave->setEnabled(has(operators::AllowEventsSave));
    btnEVPrint->setEnabled(has(operators::PrintEvents));
    rememberFolderOf(*this, *chosen);
    ApplyEventCommandLimits();
}

bool TMainForm::LoadEventFile(const QString& fileName)
{
    // The attempt itself makes the log on show the file's, also when the rest fails.
    events::EventLogState& ev = events::Events();
    // Set before anything is read, so even a failed attempt marks the log as the file's and stops
    // Save from reusing the previous name.
    ev.EventsFromFile = 1;
    ev.LoadedFileName = QFileInfo(fileName).absoluteFilePath();
    // Accepts only EventFileVersion as both the lowest and the highest version; the override right
    // lets an operator read a file under another password.
    const files::ContainerAcceptance accept{operators::Operators().filePassword, files::EventFileVersion,
                                            files::EventFileVersion, has(operators::OverrideEventEncryption)};
    const files::ContainerReadResult file
        = files::ReadContainerFile(fileName, accept, files::ContainerEnvironment{ProgramDir, {}});
    // FileError and Damaged show their own box. Refused shows none here, and every false return
    // still gets the caller's InvalidFormat status text.
    switch (file.status) {
    case files::ContainerStatus::FileError:
        TUtility::ShowMessageBox(file.error, msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
        return false;
    case files::ContainerStatus::Damaged:
        TUtility::ShowMessageBox(msg(msgtext::InvalidFormat), msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
        return false;
    case files::ContainerStatus::Refused:
        return false;
    case files::ContainerStatus::Ok:
        break;
    }
    // The memory and the labels take nothing of a payload that does not read whole.
    const std::optional<events::EventFileContent> content = events::parseEventPayload(file.payload);
    if (!content)
        return false;

    // The versions are stored before DecodeEventLog, which reads them to choose the template list
    // and the firmware.
    ev.FilePanelVersion = platform::bytesToText(content->panelVersion);
    ev.FileDataVersion = platform::bytesToText(content->dataVersion);
    EventsPage->EvLocn->setText(platform::bytesToText(content->location));
    eventLog(*this) = content->log;
    EventsPage->StaleLog = false;
    DecodeEventLog(false);
    const QString text = withProtectedPrefix(withFileName(MsgEventFileLoaded, fileName));
    Hooks.AddLogEntry(text);
    SetStatusText(2, text);
    return true;
}

// ---- printout ----------------------------------------------------------------------

void TMainForm::btnEVPrintClick()
{
    EventsTab& tab = *EventsPage;
    // PrintRunning guards against re-entry from the print dialog or from the event dispatch done
    // while printing.
    if (tab.PrintRunning || tab.ReadRunning || tab.StaleLog || !has(operators::PrintEvents))
        return;
    RunningFlag running(tab.PrintRunning);

    // The rows as they stand now: the link may change them while this prints.
    EventPrintJob job;
    const events::EventLogState& ev = events::Events();
    // Rows are numbered from 1, and each is formatted now with the current list's templates, so
    // the printout matches the table as it stood at the click.
    const QStringList templates = EventsTab::itemsOf(tab.listFor(ev.EventListNo));
    for (int i = 0; i < ev.EventRows.count; ++i) {
        const events::EventRow& row = ev.EventRows.rows[i];
        job.lines.push_back({i + 1, events::eventDateText(row), events::eventTimeText(row),
                             events::FormatEventText(row, templates)});
    }
    // A live log prints under the panel-events title; a file's log keeps the location loaded from
    // the file.
    if (!ev.EventsFromFile)
        tab.EvLocn->setText(msg(MsgPanelEvents));

    QPrinter printer(QPrinter::HighResolution);
    // A cancelled dialog ends the command; RunningFlag clears PrintRunning on the way out.
    if (!tab.RunPrintDialog(printer, this))
        return;
    job.location = tab.EvLocn->text();
    job.today = todayText();
    job.font = font();
    // Pending events are dispatched through the callback while the job prints, which is why the
    // rows were copied beforehand.
    printEventList(printer, job, [] { QCoreApplication::processEvents(); });
}

void TMainForm::EVPrintClick()
{
    btnEVPrintClick();
}
