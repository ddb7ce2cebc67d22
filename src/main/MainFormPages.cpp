// The configuration pages on the main window: the notebook's events, the
// record navigation, the Default and Version buttons, and the operations the
// file commands, the link and the rights refresh call.
#include "main/MainForm.h"

#include "app/FormServices.h"
#include "app/TfrmValue.h"
#include "app/TfrmVersion.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "editor/AccessGroupsPage.h"
#include "editor/AreasPage.h"
#include "editor/AudioPage.h"
#include "editor/DiallerPage.h"
#include "editor/KeypadsPage.h"
#include "editor/MiscPage.h"
#include "editor/NumbersPage.h"
#include "editor/ScenariosPage.h"
#include "editor/TimeZonesPage.h"
#include "editor/TimesPage.h"
#include "editor/TfrmTimeZones.h"
#include "editor/OutputsPage.h"
#include "editor/ConfigNotebook.h"
#include "editor/PageNotebook.h"
#include "editor/RecordPanel.h"
#include "editor/UsersPage.h"
#include "editor/ZoneGroupsPage.h"
#include "editor/ZonesPage.h"
#include "link/LinkState.h"
#include "main/TfrmHelp.h"
#include "main/SessionLink.h"
#include "main/StatusPanels.h"
#include "platform/MessageCodes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// What the window keeps for its pages: the context they read and the pages.
class PagesHolder : public QObject {
public:
    // Parented to the main window, so Qt deletes the holder, and with it the shared context, when
    // the window goes.
    explicit PagesHolder(QObject* parent)
        : QObject(parent)
    {
    }
    // One context object is handed by reference to every page constructor below. Its lambdas
    // capture the main form, so they stay usable as long as the form lives.
    editor::PageContext context;
    // These pointers do not own anything: each page's unique_ptr is moved into the notebook by
    // setPage, and these raw copies are only valid while the notebook keeps that page.
    editor::UsersPage* users = nullptr;
    editor::ZonesPage* zones = nullptr;
    editor::ZoneGroupsPage* zoneGroups = nullptr;
    editor::AccessGroupsPage* accessGroups = nullptr;
    editor::AreasPage* areas = nullptr;
    editor::OutputsPage* outputs = nullptr;
    editor::KeypadsPage* keypads = nullptr;
    editor::ScenariosPage* scenarios = nullptr;
    editor::TimeZonesPage* timeZones = nullptr;
    editor::NumbersPage* numbers = nullptr;
    editor::DiallerPage* dialler = nullptr;
};

// Order matters here: the context is filled before any page is built from it, Pages exists before
// setTab and setPage, and every tab is registered before its page is handed over.
// InstallSecondPages relies on both Pages and pages_ being set.
void TMainForm::InstallPages()
{
    pages_ = new PagesHolder(this);
    editor::PageContext& ctx = pages_->context;
    // Hooks.HasRight is looked up when a page asks, not when this lambda is made, so it may be
    // assigned later (InstallRightsAndCommands does) as long as that happens before a page checks
    // a right.
    ctx.hasRight = [this](int right) { return Hooks.HasRight(right); };
    // Bit 0 of PanelFormatFlags is the extended-layout flag that btnVersionClick rewrites.
    ctx.extendedLayout = [] { return (PanelFormatFlags & 1) != 0; };
    // The program's one data-version choice (the version dialog shows it).
    ctx.dataVersionItem = [] { return DataVersionChoice; };
    // ZoneGroupCount is read on every call, so pages see its current value rather than a copy
    // taken at install time.
    ctx.zoneGroupCount = [this] { return int(ZoneGroupCount); };
    ctx.messageText = [](int n) { return TUtility::GetMessageText(n); };
    ctx.showMessage = [](const QString& t, const QString& c, int type) { return TUtility::ShowMessageBox(t, c, type); };
    // The active page is stored first, so its edits reach the data before edtPhoneKeyPress runs.
    // Without a Session, only the store happens.
    ctx.startFromCodeBox = [this] {
        StoreActivePage();
        if (Session)
            edtPhoneKeyPress();
    };
    // Returns false when there is no frmTimeZones. Otherwise it returns the dialog's own result,
    // and mask is edited in place.
    ctx.EditMask = [](const QString& title, std::uint8_t& mask) {
        return frmTimeZones && frmTimeZones->EditMask(title, mask);
    };

    editor::ConfigNotebook::Frame frame;
    // Precondition: the form's Page widget really is a PageNotebook, since the cast is unchecked.
    frame.notebook = static_cast<editor::PageNotebook*>(Page);
    frame.editingControlsChanged = [this] { ApplyEditingControls(); };
    frame.version = btnVersion;
    // Gives 0 when there is no Session.
    frame.realTimeMode = [this] { return Session ? int(Session->state().RealTimeMode) : 0; };
    // Returns nullopt when the dialog is missing or not accepted. For example, in number mode an
    // entered 12 comes back as "12"; in letter mode the dialog's letter comes back.
    frame.askRecord = [](bool numbers) -> std::optional<QString> {
        if (!frmValue)
            return std::nullopt;
        frmValue->setNumberMode(numbers);
        if (frmValue->exec() != app::ResultOk)
            return std::nullopt;
        return numbers ? QString::number(frmValue->value()) : frmValue->letter();
    };
    // The two panels of boxes of the Miscellaneous page, one per layout.
    auto misc = std::make_unique<editor::MiscPage>(TabMisc, ctx);
    // Counts only when the checkbox exists and is checked.
    misc->translationOverride = [this] { return TranslationOverride && TranslationOverride->isChecked(); };
    misc->setConfigModified = [] { ConfigModified = true; };
    // Gives 0 when there is no Session.
    misc->panelDataVersion = [this] { return Session ? int(Session->state().Identity.dataVersion) : 0; };
    // The Debug sheet belongs to Miscellaneous, shown while tracing is on.
    Page->removeTab(Page->indexOf(TabDebug));
    misc->PageControl9->addTab(TabDebug, QStringLiteral("Debug"));
    misc->PageControl9->setTabVisible(misc->PageControl9->indexOf(TabDebug), false);
    // The form keeps its own pointers to both panels, so btnVersionClick can switch them after
    // misc has been moved into the notebook. Only PanelX is hidden here.
    PanelX = misc->PanelX;
    Panel64X = misc->Panel64X;
    PanelX->hide();
    Pages = new editor::ConfigNotebook(frame, ctx);

    using editor::ConfigNotebook;
    // One tab's registration: its sheet, the form variable holding its record position, and its
    // count.
    struct TabRow {
        editor::ConfigTab tab;
        QWidget* sheet;
        qint32* index;
        int count;
    };
    // The tabs without records (Times, Dialer, Misc) get a null index and a count of 0.
    const TabRow rows[] = {
        {editor::TabUsersIndex, TabUsers, &UserIndex, 101},
        {editor::TabAreasIndex, TabAreas, &AreaIndex, 4},
        {editor::TabZonesIndex, TabZones, &ZoneIndex, 64},
        {editor::TabZoneGroupsIndex, TabZoneGroups, &ZoneGroupIndex, -1},
        {editor::TabAccessGroupsIndex, TabAccessGroups, &AccessGroupIndex, 20},
        {editor::TabOutputsIndex, TabOutputs, &OutputIndex, 8},
        {editor::TabKeypadsIndex, TabKeypads, &KeypadIndex, 8},
        {editor::TabAudioIndex, TabAudio, &AudioIndex, 4},
        {editor::TabScenariosIndex, TabScenarios, &ScenarioIndex, 4},
        {editor::TabTimezonesIndex, TabTimezones, &TimeZoneIndex, 8},
        {editor::TabTimesIndex, TabTimes, nullptr, 0},
        {editor::TabNumbersIndex, TabNumbers, &PhoneIndex, 6},
        {editor::TabDialerIndex, TabDialer, nullptr, 0},
        {editor::TabMiscIndex, TabMisc, nullptr, 0},
    };
    for (const TabRow& r : rows)
        Pages->setTab(r.tab, r.sheet, r.index, r.count);

    // Each record page is given the same index variable that setTab received, so the page and the
    // notebook share one record position.
    auto users = std::make_unique<editor::UsersPage>(TabUsers, ctx, &UserIndex);
    auto zones = std::make_unique<editor::ZonesPage>(TabZones, ctx, &ZoneIndex);
    auto zoneGroups = std::make_unique<editor::ZoneGroupsPage>(TabZoneGroups, ctx, &ZoneGroupIndex);
    auto accessGroups = std::make_unique<editor::AccessGroupsPage>(TabAccessGroups, ctx, &AccessGroupIndex);
    pages_->users = users.get();
    pages_->zones = zones.get();
    pages_->zoneGroups = zoneGroups.get();
    pages_->accessGroups = accessGroups.get();
    // A right-click on any record panel reaches pnlCurrentUserMouseDown, whatever page it belongs
    // to.
    for (editor::RecordPanel* panel :
         {users->pnlCurrentUser, zones->pnlCurrentZone, zoneGroups->pnlCurrentZoneGroup,
          accessGroups->pnlCurrentAccessGroup})
        connect(panel, &editor::RecordPanel::mouseDown, this, &TMainForm::pnlCurrentUserMouseDown);
    // The pages are QObjects parented to their sheets; the framework owns them
    // through unique pointers, so the sheets must not delete them as well.
    for (QObject* o : std::initializer_list<QObject*>{users.get(), zones.get(), zoneGroups.get(), accessGroups.get()})
        o->setParent(nullptr);
    // After each move the local unique_ptr is empty. Only the pages_ copies taken above still
    // reach the page.
    Pages->setPage(editor::TabUsersIndex, std::move(users));
    Pages->setPage(editor::TabZonesIndex, std::move(zones));
    Pages->setPage(editor::TabZoneGroupsIndex, std::move(zoneGroups));
    Pages->setPage(editor::TabAccessGroupsIndex, std::move(accessGroups));
    misc->setParent(nullptr);
    Pages->setPage(editor::TabMiscIndex, std::move(misc));
    // The second group uses the same context and notebook, so it has to come after both exist.
    InstallSecondPages();

    connect(btnPrevious, &QPushButton::clicked, this, &TMainForm::btnPreviousClick);
    connect(btnNext, &QPushButton::clicked, this, &TMainForm::btnNextClick);
    connect(btnDefault, &QPushButton::clicked, this, &TMainForm::btnDefaultClick);
    connect(btnVersion, &QPushButton::clicked, this, &TMainForm::btnVersionClick);

    // The hooks the file commands, the link and the rights refresh left for the pages.
    Hooks.ShowAllPages = [this] { ShowAllPages(); };
    FileSeams.StoreActivePage = [this] { StoreActivePage(); };
    // The form's PageChangeFromLoad flag is set to 1 before running the same PageChange a tab
    // switch would run.
    FileSeams.PageChangeFromLoad = [this] {
        PageChangeFromLoad = 1;
        PageChange();
    };
    // Reinitialising the pages is done entirely by defaulting every record.
    FileSeams.ReinitialiseAndShowPages = [this] { DefaultAllRecords(); };
    FileSeams.UpdatePanelModelPages = [this] { ApplyPanelModelVisibility(); };
    // btnSecCodeClick calls this through Rights after refreshing rights, storing the Users tab.
    Rights.StoreUsersPage = [this] { StoreUserRecord(); };
}

// The pages after Access Groups, installed like the ones above.
void TMainForm::InstallSecondPages()
{
    // The same context object as the first group, filled by InstallPages.
    editor::PageContext& ctx = pages_->context;
    auto areas = std::make_unique<editor::AreasPage>(TabAreas, ctx, &AreaIndex);
    auto outputs = std::make_unique<editor::OutputsPage>(TabOutputs, ctx, &OutputIndex);
    auto keypads = std::make_unique<editor::KeypadsPage>(TabKeypads, ctx, &KeypadIndex);
    pages_->areas = areas.get();
    pages_->outputs = outputs.get();
    pages_->keypads = keypads.get();
    auto scenarios = std::make_unique<editor::ScenariosPage>(TabScenarios, ctx, &ScenarioIndex);
    auto timeZones = std::make_unique<editor::TimeZonesPage>(TabTimezones, ctx, &TimeZoneIndex);
    auto numbers = std::make_unique<editor::NumbersPage>(TabNumbers, ctx, &PhoneIndex);
    auto dialler = std::make_unique<editor::DiallerPage>(TabDialer, ctx);
    // Numbers and Dialler share this one callback. Nothing happens when there is no frmHelp.
    const auto dialHelp = [] {
        if (frmHelp)
            frmHelp->exec(); // the dial-string legend, modal
    };
    numbers->ShowDialHelp = dialHelp;
    dialler->ShowDialHelp = dialHelp;
    pages_->dialler = dialler.get();
    pages_->scenarios = scenarios.get();
    pages_->timeZones = timeZones.get();
    pages_->numbers = numbers.get();
    for (editor::RecordPanel* panel :
         {areas->pnlCurrentArea, outputs->pnlCurrentOutput, keypads->pnlCurrentKeypad, scenarios->pnlCurrentScenario,
          timeZones->pnlCurrentTimeZone, numbers->pnlCurrentPhone})
        connect(panel, &editor::RecordPanel::mouseDown, this, &TMainForm::pnlCurrentUserMouseDown);
    // Each page is detached from its sheet before its unique_ptr moves into the notebook, as in
    // InstallPages.
    for (QObject* o : std::initializer_list<QObject*>{areas.get(), outputs.get(), keypads.get(), scenarios.get(),
                                                      timeZones.get(), numbers.get(), dialler.get()})
        o->setParent(nullptr);
    Pages->setPage(editor::TabAreasIndex, std::move(areas));
    Pages->setPage(editor::TabOutputsIndex, std::move(outputs));
    Pages->setPage(editor::TabKeypadsIndex, std::move(keypads));
    Pages->setPage(editor::TabScenariosIndex, std::move(scenarios));
    Pages->setPage(editor::TabTimezonesIndex, std::move(timeZones));
    Pages->setPage(editor::TabNumbersIndex, std::move(numbers));
    Pages->setPage(editor::TabDialerIndex, std::move(dialler));
    // Audio is installed like the record pages, including the right-click jump on its
    // current-record panel.
    auto audio = std::make_unique<editor::AudioPage>(TabAudio, ctx, &AudioIndex);
    connect(audio->pnlCurrentAudio, &editor::RecordPanel::mouseDown, this, &TMainForm::pnlCurrentUserMouseDown);
    audio->setParent(nullptr);
    Pages->setPage(editor::TabAudioIndex, std::move(audio));
    // Times has no record panel and no index variable.
    auto times = std::make_unique<editor::TimesPage>(TabTimes, ctx);
    times->setParent(nullptr);
    Pages->setPage(editor::TabTimesIndex, std::move(times));
}

// Does nothing while Pages has not been built yet.
void TMainForm::ShowAllPages()
{
    if (Pages)
        Pages->ShowAllPages();
}

void TMainForm::StoreActivePage()
{
    if (Pages)
        Pages->StoreActivePage();
}

// Unlike ShowAllPages and StoreActivePage, these do not check Pages, so they need InstallPages to
// have run first.
void TMainForm::DefaultAllRecords() { Pages->DefaultAllRecords(); }
void TMainForm::ApplyPanelModelVisibility() { Pages->ApplyPanelModelVisibility(); }

// Each Show/Store pair just names its tab to the notebook's ShowTab or StoreTab.
void TMainForm::ShowUserRecord() { Pages->ShowTab(editor::TabUsersIndex); }
void TMainForm::StoreUserRecord() { Pages->StoreTab(editor::TabUsersIndex); }
void TMainForm::ShowZoneRecord() { Pages->ShowTab(editor::TabZonesIndex); }
void TMainForm::StoreZoneRecord() { Pages->StoreTab(editor::TabZonesIndex); }
void TMainForm::ShowZoneGroupRecord() { Pages->ShowTab(editor::TabZoneGroupsIndex); }
void TMainForm::StoreZoneGroupRecord() { Pages->StoreTab(editor::TabZoneGroupsIndex); }
void TMainForm::ShowAccessGroupRecord() { Pages->ShowTab(editor::TabAccessGroupsIndex); }
void TMainForm::StoreAccessGroupRecord() { Pages->StoreTab(editor::TabAccessGroupsIndex); }

void TMainForm::PageChange() { Pages->PageChange(); }
// Leaving a page stores whatever it shows into the data.
void TMainForm::PageExit() { StoreActivePage(); }
void TMainForm::btnPreviousClick() { Pages->Previous(); }
void TMainForm::btnNextClick() { Pages->Next(); }

// Only a right click jumps. Left clicks and any modifiers are ignored here.
void TMainForm::pnlCurrentUserMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers)
{
    if (button == Qt::RightButton)
        Pages->Jump();
}

void TMainForm::btnDefaultClick() { Pages->Default(); }

// Nothing changes unless the dialog reports VersionChanged. Then the panel, status text and flag
// all follow the choice it left behind.
void TMainForm::btnVersionClick()
{
    if (!frmVersion)
        return;
    frmVersion->exec();
    if (!frmVersion->VersionChanged)
        return;
    const int item = DataVersionChoice; // what the dialog left chosen
    // Exactly one of the two Miscellaneous panels is shown: PanelX for choice 0, Panel64X for any
    // other.
    PanelX->setVisible(item == 0);
    Panel64X->setVisible(item != 0);
    SetStatusText(2, TUtility::GetMessageText(item == 0 ? msgtext::Vq64Selected : msgtext::Vq64RSelected));
    // Only bit 0 changes. For example, flags 0x06 with choice 1 become 0x07, and 0x07 with choice
    // 0 become 0x06.
    PanelFormatFlags = std::uint8_t((PanelFormatFlags & ~1) | (item != 0 ? 1 : 0));
    // This handler disables the button after an accepted change and never re-enables it.
    btnVersion->setEnabled(false);
    // Re-applies model visibility now that bit 0 holds the new choice.
    ApplyPanelModelVisibility();
}
