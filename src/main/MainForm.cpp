// Construction of the main window: menus, buttons, status bar, notebook,
// timers and the state objects that persist it.
#include "main/MainForm.h"

#include "app/SplashScreenPointer.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/TextStateProperties.h"
#include "app/Utility.h"
#include "link/modem/ModemTicks.h"
#include "main/StatusPanels.h"
#include "operators/Rights.h"
#include "platform/WaitUntil.h"
#include "editor/PageNotebook.h"

#include <QScreen>

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Set only by the first window constructed, and cleared by the destructor only while it still
// points at that window, so a second window never replaces or clears it.
TMainForm* MainForm = nullptr;
qint32 DlsWarningCountdown = 0;
unsigned char NoticePending = 0;

const char* const TMainForm::ServiceLoginName = "LYNXORE";

namespace {

// Adds a named action to menu and stores tag in its "Tag" property. Language1Click reads that
// property back from the sender, and a tag of 0 (the default) means no language there. The
// password items use 0, 1 and 2.
QAction* item(QMenu* menu, const char* name, const QString& caption, int tag = 0)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setProperty("Tag", tag);
    return a;
}

// Creates a bar menu and names both the QMenu and the action that shows it in the bar. Hiding or
// finding the bar entry goes through menuAction(), as Language1 does.
QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name); // the menu's entry in the bar answers to the same name
    return m;
}

// An empty hint leaves the button with an empty tooltip.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

} // namespace

// The build steps run in a fixed order. buildNotebook needs Page from buildFrame, and puts the
// Events buttons in a layout whose lower part InstallEvents fills. buildStateObjects sets
// properties on lblFilePanelVersion and lblFileDataVersion, which none of the build functions here
// create, so it comes after the Install steps.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("QMX64");
    resize(1000, 700);
    buildMenus();
    buildFrame();
    buildNotebook();
    // --- configuration file commands
    InstallFileCommands();
    // --- end configuration file commands
    InstallEvents();
    // --- configuration pages
    InstallPages();
    // --- end configuration pages

    StatusBar = new TStatusPanels(this);
    setStatusBar(StatusBar);

    // Each DemandTimer gets its interval in milliseconds and a predicate that asks this window
    // whether a tick has work. Its timeout drives TimerTimer, or Timer1Timer for Timer1.
    Timer = new platform::DemandTimer(1000, [this] { return TimerHasWork(); }, this);
    Timer->setObjectName("Timer");
    connect(Timer, &platform::DemandTimer::timeout, this, &TMainForm::TimerTimer);
    Timer1 = new platform::DemandTimer(100, [this] { return Timer1HasWork(); }, this);
    Timer1->setObjectName("Timer1");
    connect(Timer1, &platform::DemandTimer::timeout, this, &TMainForm::Timer1Timer);

    buildStateObjects();
    // Only the first window becomes the global one. FormCreate runs after this, once the state
    // objects exist.
    if (!MainForm)
        MainForm = this;
    FormCreate();
    // The timers start last, so no tick and no work query reaches a window that is only partly
    // built.
    Timer->start();
    Timer1->start();
}

// The order matters. The global is released first. Then the timers stop, because their predicates
// call back into this object while it is being destroyed.
TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
    Timer->stop(); // they ask this window for work
    Timer1->stop();
    // Utility borrows ModemHost. The window owns it through a unique_ptr that is about to be
    // destroyed, so the pointer is cleared only when Utility still holds this window's copy.
    platform::resumeWaits(); // the program these windows made has ended
    // The message table outlives this body by a moment (a child of the window).
    if (Utility && ModemHost && Utility->ModemHost == ModemHost.get())
        Utility->ModemHost = nullptr;
    delete SplashScreen;
}

// Only Exit is connected here; the other items get no handler in this file. The dialer log,
// translation override and report items start hidden.
void TMainForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    File1 = topMenu(bar, "File1", "&File");
    PrinterSetup = item(File1, "PrinterSetup", "Printer Setup");
    ChngNames = item(File1, "ChngNames", "Change Headings");
    ChangeLogin1 = item(File1, "ChangeLogin1", "Change Login");
    File1->addSeparator();
    ViewSystemLog = item(File1, "ViewSystemLog", "View System Log");
    ClearSystemLog = item(File1, "ClearSystemLog", "Clear System Log");
    ExportSystemLog = item(File1, "ExportSystemLog", "Export System Log");
    ViewDialerLog = item(File1, "ViewDialerLog", "View Dialer Log");
    ViewDialerLog->setVisible(false);
    TranslationOverride = item(File1, "TranslationOverride", "Translation Override");
    TranslationOverride->setCheckable(true);
    TranslationOverride->setVisible(false);
    ViewReport = item(File1, "ViewReport", "View Report");
    ViewReport->setCheckable(true);
    ViewReport->setVisible(false);
    File1->addSeparator();
    Exit1 = item(File1, "Exit1", "E&xit");
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);

    Configuration1 = topMenu(bar, "Configuration1", "&Configuration");
    CFGNew = item(Configuration1, "CFGNew", "New");
    CFGLoad = item(Configuration1, "CFGLoad", "Load");
    CFGSave = item(Configuration1, "CFGSave", "Save");
    SaveasDefaults = item(Configuration1, "SaveasDefaults", "Save as Defaults");
    Export = item(Configuration1, "Export", "Export");
    CFGPrint = item(Configuration1, "CFGPrint", "Print");

    Events1 = topMenu(bar, "Events1", "&Events");
    EVLoad = item(Events1, "EVLoad", "Load");
    EVSave = item(Events1, "EVSave", "Save");
    EVPrint = item(Events1, "EVPrint", "Print");

    ChangePassword = topMenu(bar, "ChangePassword", "&Passwords");
    PWChangeOwn = item(ChangePassword, "PWChangeOwn", "Change Own", 0);
    PWCreateNew = item(ChangePassword, "PWCreateNew", "Create New", 1);
    PWEditExisting = item(ChangePassword, "PWEditExisting", "Edit Existing", 2);

    Con1 = topMenu(bar, "Con1", "&Communications");
    Source1 = item(Con1, "Source1", "&Source");
    Modem1 = item(Con1, "Modem1", "Modem");
    Dialer1 = item(Con1, "Dialer1", "&Dialer");
    FaxDefeat = item(Con1, "FaxDefeat", "Enable Fax Defeat");
    FaxDefeat->setCheckable(true);

    Language1 = topMenu(bar, "Language1", "&Language");
    // Hiding the QMenu itself would leave its title in the bar, so the bar action is hidden
    // instead.
    Language1->menuAction()->setVisible(false); // shown at login by right

    Help1 = topMenu(bar, "Help1", "&Help");
    About1 = item(Help1, "About1", "&About");
}

// The central widget stacks a heading row, a communications row, a configuration row and the
// notebook. The notebook gets stretch 1, so it takes any spare height.
void TMainForm::buildFrame()
{
    auto* central = new QWidget(this);
    central->setObjectName("pnlMain");
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);

    auto* heading = new QHBoxLayout;
    lblCompanyName = label(central, "lblCompanyName", "Company Name");
    lblProductName = label(central, "lblProductName", "Product Name");
    // The heading font is the label's own size plus four points, in bold. For example, a 9-point
    // default becomes 13-point bold for both the company and product names.
    QFont big = lblCompanyName->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblCompanyName->setFont(big);
    lblProductName->setFont(big);
    lblVersion = label(central, "lblVersion", "");
    lblClock = label(central, "lblClock", "");
    lblFaxDefeat = label(central, "lblFaxDefeat", "Fax Defeat Enabled");
    lblFaxDefeat->hide();
    lblTracing = label(central, "lblTracing", "Tracing");
    lblTracing->hide();
    heading->addWidget(lblCompanyName);
    heading->addStretch();
    heading->addWidget(lblProductName);
    heading->addStretch();
    heading->addWidget(lblFaxDefeat);
    heading->addWidget(lblTracing);
    heading->addWidget(lblClock);
    heading->addWidget(lblVersion);
    outer->addLayout(heading);

    auto* comms = new QHBoxLayout;
    btnStart = button(central, "btnStart", "Start");
    btnStop = button(central, "btnStop", "Stop");
    btnCallback = button(central, "btnCallback", "Callback");
    btnWaitForCall = button(central, "btnWaitForCall", "Wait for Call");
    btnWaitForCall->setCheckable(true);
    edtPhone = field(central, "edtPhone");
    edtPhone->setMaximumWidth(160);
    btnSecCode = button(central, "btnSecCode", "Sec Code");
    btnUpload = button(central, "btnUpload", "VQ >> PC");
    btnDownload = button(central, "btnDownload", "PC >> VQ");
    btnSync = button(central, "btnSync", "Sync Clock");
    btnRealTime = button(central, "btnRealTime", "Monitor");
    btnKeypad = button(central, "btnKeypad", "Keypad");
    btnExit = button(central, "btnExit", "Exit");
    // Exit is added after the stretch, so it sits alone at the right end of the row.
    for (QWidget* w : std::initializer_list<QWidget*>{btnStart, btnStop, btnCallback, btnWaitForCall, edtPhone,
                                                      btnSecCode, btnUpload, btnDownload, btnSync, btnRealTime,
                                                      btnKeypad})
        comms->addWidget(w);
    comms->addStretch();
    comms->addWidget(btnExit);
    outer->addLayout(comms);
    connect(btnExit, &QPushButton::clicked, this, &TMainForm::btnExitClick);
    // Until a session is open the session buttons stay off (rights refresh).
    for (QPushButton* b : {btnUpload, btnDownload, btnSync, btnRealTime, btnKeypad, btnCallback, btnWaitForCall})
        b->setEnabled(false);

    auto* config = new QHBoxLayout;
    btnNew = button(central, "btnNew", "New");
    btnLoad = button(central, "btnLoad", "Load");
    btnSave = button(central, "btnSave", "Save");
    btnPrint = button(central, "btnPrint", "Print");
    btnDefault = button(central, "btnDefault", "Default", "Default Values on Current Tab");
    btnPrevious = button(central, "btnPrevious", "Previous");
    btnNext = button(central, "btnNext", "Next");
    btnVersion = button(central, "btnVersion", "Version");
    for (QPushButton* b : {btnNew, btnLoad, btnSave, btnPrint, btnDefault, btnPrevious, btnNext, btnVersion})
        config->addWidget(b);
    config->addStretch();
    outer->addLayout(config);

    // Page is declared as a QTabWidget but is built as a PageNotebook. buildNotebook casts it back
    // to reach the tab-width calls.
    Page = new editor::PageNotebook(central); // a tab change can be refused
    Page->setObjectName("Page");
    outer->addWidget(Page, 1);
}

// Each table entry fills its member through a pointer, so adding a tab means one new row here plus
// its member. Tab order on screen follows the table.
void TMainForm::buildNotebook()
{
    struct TabDesign {
        QWidget** tab;
        const char* name;
        const char* caption;
    };
    const TabDesign tabs[] = {
        {&TabUsers, "TabUsers", "Users"},
        {&TabAreas, "TabAreas", "Areas"},
        {&TabZones, "TabZones", "Zones"},
        {&TabZoneGroups, "TabZoneGroups", "Zone Groups"},
        {&TabAccessGroups, "TabAccessGroups", "Access Groups"},
        {&TabOutputs, "TabOutputs", "Outputs"},
        {&TabKeypads, "TabKeypads", "Keypads"},
        {&TabAudio, "TabAudio", "Audio Messages"},
        {&TabScenarios, "TabScenarios", "Scenarios"},
        {&TabTimezones, "TabTimezones", "Time Zones"},
        {&TabTimes, "TabTimes", "Times"},
        {&TabNumbers, "TabNumbers", "Telephone Numbers"},
        {&TabDialer, "TabDialer", "Dialler Configuration"},
        {&TabMisc, "TabMisc", "Miscellaneous"},
        {&TabEvents, "TabEvents", "Events"},
        {&TabDebug, "TabDebug", "Debug"},
    };
    for (const TabDesign& t : tabs) {
        *t.tab = new QWidget(Page);
        (*t.tab)->setObjectName(t.name);
        Page->addTab(*t.tab, t.caption);
    }
    // The Debug tab stays in the notebook, hidden, because its fields carry persisted settings.
    Page->setTabVisible(Page->indexOf(TabDebug), false);
    // Wide enough for every tab's caption, so that none is cut or only
    // reached by the scroll arrows, as far as the screen allows.
    auto* notebook = static_cast<editor::PageNotebook*>(Page);
    notebook->setCompactTabs();
    // The window only ever grows here, never shrinks below its 1000-pixel start. For example, tabs
    // of 1150 plus the 48-pixel frame ask for 1198. On a 1920-wide screen the window becomes 1198;
    // on a 1024-wide screen it becomes 1024. Tabs of 900 ask for 948, which leaves the width at
    // 1000.
    int wide = notebook->tabsWidth(TabDebug) + NotebookFrameWidth;
    if (const QScreen* s = screen())
        wide = std::min(wide, s->availableGeometry().width());
    if (wide > width())
        resize(wide, height());

    auto* ev = new QHBoxLayout;
    btnEVRetrieve = button(TabEvents, "btnEVRetrieve", "Retrieve");
    btnEVClear = button(TabEvents, "btnEVClear", "Clear");
    btnEVLoad = button(TabEvents, "btnEVLoad", "Load");
    btnEVSave = button(TabEvents, "btnEVSave", "Save");
    btnEVPrint = button(TabEvents, "btnEVPrint", "Print");
    for (QPushButton* b : {btnEVRetrieve, btnEVClear, btnEVLoad, btnEVSave, btnEVPrint})
        ev->addWidget(b);
    ev->addStretch();
    // The Events tab's vertical layout starts with its button row. Nothing below it is added in
    // this file.
    auto* evl = new QVBoxLayout(TabEvents);
    evl->addLayout(ev); // the event table goes below (InstallEvents)

    // The Debug page: its fields are settings the window persists.
    auto* grid = new QGridLayout(TabDebug);
    int row = 0;
    // Each call puts a label showing the field's name in column 0 and the field in column 1, then
    // moves to the next row. The label has an empty object name.
    auto add = [&](QLineEdit*& e, const char* name) {
        e = field(TabDebug, name, name); // designed text: the control's own name
        grid->addWidget(label(TabDebug, "", name), row, 0);
        grid->addWidget(e, row++, 1);
    };
    add(edtINIFile, "edtINIFile");
    add(edtHINTFile, "edtHINTFile");
    add(edtPRINTFile, "edtPRINTFile");
    add(LastConfigFolder, "LastConfigFolder");
    add(LastEventsFolder, "LastEventsFolder");
    add(edtCallbackDelay, "edtCallbackDelay");
    // The two folders start empty and the callback delay starts at "0". The other fields keep
    // their own names as text.
    LastConfigFolder->clear();
    LastEventsFolder->clear();
    edtCallbackDelay->setText("0");
    lblLocaleID = label(TabDebug, "lblLocaleID", "lblLocaleID"); // until a language was chosen
    // The locale label takes column 1 of its own row, with no caption beside it.
    grid->addWidget(lblLocaleID, row++, 1);
    // The stretch row after the last field keeps the fields packed at the top of the page.
    grid->setRowStretch(row, 1);
}

// When DMod is null, every store passed on is null. Four state objects are made: captions and
// hints from the collected text properties, eight named settings, and the window's position. Each
// is owned here, switched active, and exposed through a raw pointer.
void TMainForm::buildStateObjects()
{
    SettingsStore* text = DMod ? &DMod->IniFile : nullptr;
    SettingsStore* hint = DMod ? &DMod->IniFile1 : nullptr;
    SettingsStore* reg = DMod ? &DMod->RegFile : nullptr;
    SettingsStore* pos = DMod ? &DMod->PosFile : nullptr;
    // Labels that show run-time values (headings, versions, clock, the saved
    // language id) are no translatable texts.
    for (QObject* o : std::initializer_list<QObject*>{lblCompanyName, lblProductName, lblVersion, lblClock, lblLocaleID,
                                                      lblFilePanelVersion, lblFileDataVersion})
        o->setProperty(text_state::NotTranslatedProperty, true);
    text_state::TextProperties properties = text_state::textProperties(this);
    comps_ = std::make_unique<ComponentState>(this, text, "TMainForm", std::move(properties.captions));
    hints_ = std::make_unique<ComponentState>(this, hint, "TMainForm", std::move(properties.hints));
    regComps_ = std::make_unique<ComponentState>(
        this, reg, "TMainForm",
        QStringList{"edtCallbackDelay.Text", "FaxDefeat.Checked", "LastConfigFolder.Text", "LastEventsFolder.Text",
                    "edtHINTFile.Text", "edtINIFile.Text", "edtPRINTFile.Text", "lblLocaleID.Caption"});
    formStat_ = std::make_unique<FormState>(this, pos, "TMainForm");
    for (StateObject* s : std::initializer_list<StateObject*>{comps_.get(), hints_.get(), regComps_.get(), formStat_.get()})
        s->setActive(true);
    Comps = comps_.get();
    Hints = hints_.get();
    RegComps = regComps_.get();
    FormStat = formStat_.get();
}

void TMainForm::SetStatusText(int panel, const QString& text)
{
    StatusBar->setPanelText(panel, text);
}

QString TMainForm::StatusText(int panel) const
{
    return StatusBar->panelText(panel);
}

void TMainForm::SetCompanyNameCaption(const QString& text)
{
    lblCompanyName->setText(text);
}

void TMainForm::SetProductNameCaption(const QString& text)
{
    lblProductName->setText(text);
}

void TMainForm::ClearTextBuffer()
{
    // Zeroes every byte but keeps the buffer's size, which starts at 4096 bytes.
    TextBuffer.fill('\0');
}

void TMainForm::ApplyFormFont(QWidget* form, ComponentState* captionState)
{
    // A null form is ignored. When no operator is logged in, or captionState is null, only the
    // font changes and the caption state keeps whatever active setting it had.
    if (!form)
        return;
    QFont f = form->font();
    f.setPointSize(font().pointSize());
    f.setFamily("Arial");
    form->setFont(f);
    form->update();
    if (captionState && Hooks.IsLoggedIn())
        captionState->setActive(Hooks.HasRight(operators::AllowTranslationMenu));
}

// The language manager argument is not used. The integers are passed to ApplyLanguageFont as they
// stand.
void TMainForm::TranslateButtons(QWidget*)
{
    for (QWidget* b : std::initializer_list<QWidget*>{
             btnStart, btnStop, btnExit, btnSecCode, btnWaitForCall, btnSync, btnUpload, btnDownload, btnDefault,
             btnPrevious, btnNext, btnNew, btnLoad, btnSave, btnPrint, btnEVClear, btnEVLoad, btnEVRetrieve,
             btnEVSave, btnEVPrint})
        Hooks.ApplyLanguageFont(b, 1);
    Hooks.ApplyLanguageFont(StatusBar, 10);
    Hooks.ApplyLanguageFont(Page, 12);
}

bool TMainForm::TracingOn() const
{
    // isHidden is true only after an explicit hide, so this reads false while the tracing label is
    // hidden, as it is from build time, even before the window is shown.
    return !lblTracing->isHidden();
}

void TMainForm::Language1Click()
{
    // With no sending action, or an item whose tag is 0, nothing switches. An item tagged 3 calls
    // SwitchLanguage(3).
    auto* a = qobject_cast<QAction*>(sender());
    const int tag = a ? a->property("Tag").toInt() : 0;
    if (tag != 0)
        Hooks.SwitchLanguage(tag);
}
