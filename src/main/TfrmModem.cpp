/*
 * Edits the modem's sixteen command and reply strings and four timeouts, and keeps a named table
 * of such entries in an entry store. In an entry, fields 1–16 are the strings in stringEdits order
 * and fields 17–20 are the timeouts in timeoutFields order. Add, Update, Delete and Import each
 * write the changed table to the store at once through StoreModemParams, then refill the combo
 * with fillCombo. OK copies the edits into CommSettings().modem, saves the table with the shown
 * selection and saves the listed component states. Cancel puts back the edit values remembered by
 * FormShow.
 */
#include "main/TfrmModem.h"
#include "platform/MessageTexts.h"
#include "main/TfrmModemName.h"

#include "app/SaveFailures.h"
#include "app/FormServices.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "link/CommSettings.h"
#include "config/entries/CompoundEntryStore.h"
#include "config/store/CompoundStore.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The edit holds units and commandTimeoutTicks multiplies by this: "3" gives 546 ticks.
constexpr int TicksPerCommandUnit = 182; // one unit of the command time-out is 10 s
// The defaults are in timeoutFields order: dial, command, callback, fax.
const char* const TimeoutDefaults[4] = {"120", "1", "5", "6"};
constexpr int ButtonFontKind = 1;
// "Default": the name of an entry given none, the table's first among them.
constexpr int MsgDefaultModem = 189;
constexpr int MsgFileNotFound = 40;       // "File Not Found!!"
constexpr int MsgUpdateNotPermitted = 184;
constexpr int MsgSureToDelete = 190;      // "Are you SURE you want to Delete"
constexpr int MsgAccessDenied = 274;
constexpr int MsgModemTableFull = 293;    // "Modem Table Full (%d)"

// The width becomes the edit's maximum length. The timeout masks below are chosen from that same
// length.
QLineEdit* makeEdit(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(width);
    return e;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The store given, or the program's.
std::unique_ptr<entries::EntryStore> storeOrProgramStore(std::unique_ptr<entries::EntryStore> store)
{
    // A store passed in is used as it is; otherwise the program's compound store is opened under
    // the program's name.
    if (store)
        return store;
    return std::make_unique<entries::CompoundEntryStore>(platform::paths().programName());
}

} // namespace

TfrmModem::TfrmModem(QWidget* owner, std::unique_ptr<entries::EntryStore> store)
    : app::TranslatableDialog(QStringLiteral("Modem Information"), QStringLiteral("tcommod"),
                              QStringLiteral("TfrmModem"), QStringLiteral("TfrmModem"), owner),
      modemParams_(storeOrProgramStore(std::move(store)))
{
    setObjectName(QStringLiteral("frmModem"));
    using panellink::ModemInfo;
    using panellink::ModemTable;
    // The three arrays run in parallel. Entry i is table field i+1, and that field's width sets
    // the edit's maximum length.
    const char* names[16] = {"InitializeEdit", "DialEdit",  "DialSuffixEdit", "CancelDialEdit", "HangupPrefixEdit",
                             "HangupEdit",     "ConfigureEdit", "AnswerEdit", "OkayEdit",       "ConnectEdit",
                             "BusyEdit",       "VoiceEdit", "NoCarrierEdit", "NoDialtoneEdit", "ErrorEdit", "RingEdit"};
    const char* labels[16] = {"Initialize", "Dial",    "Dial Suffix", "Cancel Dial", "Hangup Prefix", "Hangup",
                              "Configure",  "Answer",  "OK",          "Connect",     "Busy",          "Voice",
                              "No Carrier", "No Dialtone", "Error", "Ring"};
    QLineEdit** edits[16] = {&InitializeEdit, &DialEdit,  &DialSuffixEdit, &CancelDialEdit, &HangupPrefixEdit,
                             &HangupEdit,     &ConfigureEdit, &AnswerEdit, &OkayEdit,       &ConnectEdit,
                             &BusyEdit,       &VoiceEdit, &NoCarrierEdit, &NoDialtoneEdit, &ErrorEdit, &RingEdit};
    auto* strings = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        *edits[i] = makeEdit(this, names[i], ModemTable::fieldWidth(i + 1));
        auto* label = new QLabel(QString::fromLatin1(labels[i]), this);
        // The label's name comes from its edit's name, for example "InitializeEdit" gives
        // "InitializeLabel".
        label->setObjectName(QString::fromLatin1(names[i]).replace(QLatin1String("Edit"), QLatin1String("Label")));
        label->setBuddy(*edits[i]);
        // The first eight strings fill columns 0–1 and the next eight fill columns 2–3. For i = 10
        // (BusyEdit) that is row 2, label in column 2, edit in column 3.
        strings->addWidget(label, i % 8, (i / 8) * 2);
        strings->addWidget(*edits[i], i % 8, (i / 8) * 2 + 1);
    }

    edtDialTimeout = makeEdit(this, "edtDialTimeout", 3);
    edtModemCommandTimeout = makeEdit(this, "edtModemCommandTimeout", 3);
    edtCallbackDelay = makeEdit(this, "edtCallbackDelay", 3);
    edtFaxDefeatTimer = makeEdit(this, "edtFaxDefeatTimer", 2);
    edtFaxDefeatTimer->setToolTip(QStringLiteral("Length of time to ring before hangup"));
    // The masks admit only digits: two for the fax-defeat edit and three for the others.
    for (QLineEdit* e : timeoutFields())
        e->setInputMask(e->maxLength() == 2 ? QStringLiteral("99") : QStringLiteral("999"));
    edtDialTmo = makeEdit(this, "edtDialTmo", 3);
    edtModemCmdTmo = makeEdit(this, "edtModemCmdTmo", 3);
    edtCallbackDly = makeEdit(this, "edtCallbackDly", 3);
    edtFaxDefeatTmr = makeEdit(this, "edtFaxDefeatTmr", 3);
    // The hidden mirrors hold the timeouts that the component states keep. They feed
    // ApplyModemTimerDefaults and are refreshed at OK.
    for (QLineEdit* m : timeoutMirrors())
        m->setVisible(false);
    cbGSMConnection = new QCheckBox(QStringLiteral("GSM Connection"), this);
    cbGSMConnection->setObjectName(QStringLiteral("cbGSMConnection"));
    // The hidden label starts as the settings' HangupPrefix. FormCreate takes field 5 from it, and
    // DoneBtnClick updates it.
    lblHangupPrefix = new QLabel(panellink::CommSettings().modem.HangupPrefix, this);
    lblHangupPrefix->setObjectName(QStringLiteral("lblHangupPrefix"));
    lblHangupPrefix->setVisible(false);

    auto* timeouts = new QFormLayout;
    timeouts->addRow(QStringLiteral("Dial Timeout"), edtDialTimeout);
    timeouts->addRow(QStringLiteral("Modem Command Timeout"), edtModemCommandTimeout);
    timeouts->addRow(QStringLiteral("Callback Delay"), edtCallbackDelay);
    timeouts->addRow(QStringLiteral("Fax Defeat Timer"), edtFaxDefeatTimer);
    timeouts->addRow(cbGSMConnection);

    cbModemType = new QComboBox(this);
    cbModemType->setObjectName(QStringLiteral("cbModemType"));
    cbModemType->setEditable(true);
    // Tag holds the table index last selected or loaded, and it is one of the component states
    // kept below.
    cbModemType->setProperty("Tag", 0);
    btnAdd = makeButton(this, "btnAdd", "Add");
    btnUpdate = makeButton(this, "btnUpdate", "Update");
    btnDelete = makeButton(this, "btnDelete", "Delete");
    btnLoad = makeButton(this, "btnLoad", "Load");
    btnExport = makeButton(this, "btnExport", "Export");
    btnImport = makeButton(this, "btnImport", "Import");
    btnExport->setVisible(false);
    btnImport->setVisible(false);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(cbModemType, 1);
    for (QPushButton* b : {btnLoad, btnAdd, btnUpdate, btnDelete, btnExport, btnImport})
        tableRow->addWidget(b);

    DoneBtn = makeButton(this, "DoneBtn", "OK");
    DoneBtn->setDefault(true);
    CancelBtn = makeButton(this, "CancelBtn", "Cancel");
    DefBtn = makeButton(this, "DefBtn", "Default");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DefBtn);
    buttons->addStretch();
    buttons->addWidget(DoneBtn);
    buttons->addWidget(CancelBtn);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tableRow);
    layout->addLayout(strings);
    layout->addLayout(timeouts);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);

    connect(DoneBtn, &QPushButton::clicked, this, &TfrmModem::DoneBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmModem::CancelBtnClick);
    connect(DefBtn, &QPushButton::clicked, this, &TfrmModem::DefBtnClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmModem::btnAddClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmModem::btnUpdateClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmModem::btnDeleteClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmModem::btnLoadClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmModem::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmModem::btnImportClick);
    // showNames blocks this signal while it refills the combo, so only a change the user makes
    // turns the Load button bold.
    connect(cbModemType, &QComboBox::currentIndexChanged, this, &TfrmModem::cbModemTypeChange);

    // Without DMod no component states are kept, and DoneBtnClick skips saving them.
    if (DMod)
        regComps_ = std::make_unique<ComponentState>(
            this, &DMod->RegFile, QStringLiteral("MODEM"),
            QStringList{"cbModemType.Tag", "cbGSMConnection.Checked", "edtCallbackDly.Text", "edtDialTmo.Text",
                        "edtFaxDefeatTmr.Text", "edtModemCmdTmo.Text"});
    // The string edits start out holding the current settings.
    FormCreate();
}

TfrmModem::~TfrmModem() = default;

std::array<QLineEdit*, 16> TfrmModem::stringEdits() const
{
    return {InitializeEdit, DialEdit,  DialSuffixEdit, CancelDialEdit, HangupPrefixEdit, HangupEdit,
            ConfigureEdit,  AnswerEdit, OkayEdit,      ConnectEdit,    BusyEdit,         VoiceEdit,
            NoCarrierEdit,  NoDialtoneEdit, ErrorEdit, RingEdit};
}
std::array<QLineEdit*, 4> TfrmModem::timeoutFields() const
{
    return {edtDialTimeout, edtModemCommandTimeout, edtCallbackDelay, edtFaxDefeatTimer};
}
std::array<QLineEdit*, 4> TfrmModem::timeoutMirrors() const
{
    return {edtDialTmo, edtModemCmdTmo, edtCallbackDly, edtFaxDefeatTmr};
}

// The settings are turned into an entry so its fields can fill the edits in table order. Field 5
// is then replaced by the hidden label's text.
void TfrmModem::FormCreate()
{
    panellink::ModemEntry e;
    panellink::ModemTable::putStrings(e, panellink::CommSettings().modem);
    e.fields[5] = platform::textToBytes(lblHangupPrefix->text());
    for (int i = 0; i < 16; ++i)
        stringEdits()[i]->setText(platform::bytesToText(e.fields[i + 1]));
}

// A mirror that is empty, or that reads as 0, takes the default, and the visible edit then copies
// the mirror. A mirror holding "0" or "x" for the dial timeout leaves "120" in both. A non-number
// counts as 0 because toInt gives 0 for it.
void TfrmModem::ApplyModemTimerDefaults()
{
    for (int i = 0; i < 4; ++i) {
        QLineEdit* mirror = timeoutMirrors()[i];
        if (mirror->text().trimmed().isEmpty() || mirror->text().trimmed().toInt() == 0)
            mirror->setText(QString::fromLatin1(TimeoutDefaults[i]));
        timeoutFields()[i]->setText(mirror->text().trimmed());
    }
}

// Non-numeric text gives 0 in these getters.
int TfrmModem::commandTimeoutTicks() const { return edtModemCommandTimeout->text().trimmed().toInt() * TicksPerCommandUnit; }
int TfrmModem::dialTimeoutSeconds() const { return edtDialTimeout->text().trimmed().toInt(); }
int TfrmModem::callbackDelaySeconds() const { return edtCallbackDelay->text().trimmed().toInt(); }
int TfrmModem::faxDefeatSeconds() const { return edtFaxDefeatTimer->text().trimmed().toInt(); }

void TfrmModem::ReadModemParams()
{
    // Missing or unreadable, the default table is stored at once.
    reportWrite(modemParams_.read(TUtility::GetMessageText(MsgDefaultModem)));
}

bool TfrmModem::StoreModemParams(const panellink::ModemTable& changed)
{
    return reportWrite(modemParams_.save(changed));
}

// A failed write is reported unless the outcome says no store was involved. An OpenedAgain failure
// is also noted on the status line. The result is true only when the write was done.
bool TfrmModem::reportWrite(const store::StoreOutcome& written)
{
    const QString entry = QString::fromLatin1(panellink::ModemTableEntry::EntryName);
    if (written.isFailed() && !written.withoutStore())
        app::reportFailedSave(store::entryNotWrittenText(entry, written.reason()));
    // The store's question said that nothing was written; after Yes the
    // dialog goes on with the table read again, and only its status line says so.
    if (written.failure() == store::Failure::OpenedAgain)
        StatusBar->showMessage(store::entryNotWrittenText(
            entry, platform::messageText(platform::own_text::StoreOpenedAgainNotWritten)));
    return written.isDone();
}

// The signal blocker stops the clear, the adds and the index change from calling
// cbModemTypeChange. Each item's data keeps the raw name bytes that comboNameBytes and the Update
// check compare against.
void TfrmModem::showNames(int index)
{
    const QSignalBlocker quiet(cbModemType);
    cbModemType->clear();
    // Each item keeps its name as the store holds it: the text shown is that
    // name in the code page of the language at the time.
    for (const auto& e : table().entries())
        cbModemType->addItem(platform::bytesToText(e.name()), e.name());
    cbModemType->setCurrentIndex(index);
}

// The combo and Tag follow the table's own selection, not the combo's previous index.
void TfrmModem::fillCombo()
{
    showNames(table().selected());
    cbModemType->setProperty("Tag", table().selected());
}

// The names are listed again in the current code page, keeping the index the combo shows.
void TfrmModem::ShowStoredNames()
{
    showNames(cbModemType->currentIndex());
}

void TfrmModem::LoadModemTable()
{
    ReadModemParams();
    fillCombo();
}

// Nothing is read unless the table was read before.
void TfrmModem::RereadModemTable()
{
    if (modemParams_.wasRead())
        LoadModemTable();
}

// This is a copy of the table with the combo's index as its selection; the table itself is not
// changed.
panellink::ModemTable TfrmModem::tableAsShown() const
{
    panellink::ModemTable shown = table();
    shown.select(cbModemType->currentIndex());
    return shown;
}

// If the store did not take the table, refilling from the table puts the combo back on the
// selection it holds.
void TfrmModem::SaveModemTable()
{
    app::SaveOperation operation;
    // A selection the store did not take is not shown, nor written by Exit's save.
    if (!StoreModemParams(tableAsShown()))
        fillCombo();
}

// The store is written only when the shown table differs from what was read.
void TfrmModem::SaveChangedModemTable()
{
    const panellink::ModemTable shown = tableAsShown();
    if (modemParams_.changesWhatWasRead(shown))
        StoreModemParams(shown);
}

// Strings are taken as typed; only the timeouts are trimmed.
panellink::ModemEntry TfrmModem::currentValues() const
{
    panellink::ModemEntry e;
    for (int i = 0; i < 16; ++i)
        e.fields[i + 1] = platform::textToBytes(stringEdits()[i]->text());
    for (int i = 0; i < 4; ++i)
        e.fields[17 + i] = platform::textToBytes(timeoutFields()[i]->text().trimmed());
    return e;
}

// Both the mirrors and the visible timeout edits take the entry's timeouts.
void TfrmModem::showEntry(const panellink::ModemEntry& e)
{
    for (int i = 0; i < 16; ++i)
        stringEdits()[i]->setText(platform::bytesToText(e.fields[i + 1]));
    for (int i = 0; i < 4; ++i) {
        timeoutMirrors()[i]->setText(platform::bytesToText(e.fields[17 + i]));
        timeoutFields()[i]->setText(platform::bytesToText(e.fields[17 + i]));
    }
}

// Removing the bold from Load marks that no combo change is pending. The loops remember the
// strings at indices 0–15 and the trimmed timeouts at 16–19, which CancelBtnClick restores.
void TfrmModem::FormShow()
{
    app::takeMainWindowColour(this);
    QGuiApplication::restoreOverrideCursor();
    QFont f = btnLoad->font();
    f.setBold(false);
    btnLoad->setFont(f);
    // The language's font: the dialog and its buttons take the buttons' kind.
    app::FormServices& services = app::formServices();
    services.applyLanguageFont(this, ButtonFontKind);
    for (QPushButton* b : {btnAdd, btnUpdate, btnDelete, btnLoad, btnExport, btnImport, DoneBtn, CancelBtn, DefBtn})
        services.applyLanguageFont(b, ButtonFontKind);
    CancelBtn->setEnabled(true);
    for (int i = 0; i < 16; ++i)
        remembered_[i] = stringEdits()[i]->text();
    for (int i = 0; i < 4; ++i)
        remembered_[16 + i] = timeoutFields()[i]->text().trimmed();
}

// Every OK sets DefBaud to 300 and Locked to true. The mirrors take the visible timeouts before
// the component states are saved, so the saved states match what was confirmed.
void TfrmModem::DoneBtnClick()
{
    app::SaveOperation operation; // the table, the settings and the window's states: one box
    using panellink::ModemTable;
    panellink::ModemInfo& info = panellink::CommSettings().modem;
    ModemTable::takeStrings(currentValues(), info);
    info.DefBaud = 300;
    info.Locked = true;
    lblHangupPrefix->setText(info.HangupPrefix);
    for (int i = 0; i < 4; ++i)
        timeoutMirrors()[i]->setText(timeoutFields()[i]->text().trimmed());
    SaveModemTable();
    if (regComps_)
        regComps_->save();
    accept();
}

// Only the edits are restored. Table changes already written by a button stay in the store, which
// is why those buttons disable Cancel.
void TfrmModem::CancelBtnClick()
{
    for (int i = 0; i < 16; ++i)
        stringEdits()[i]->setText(remembered_[i]);
    for (int i = 0; i < 4; ++i)
        timeoutFields()[i]->setText(remembered_[16 + i]);
    reject();
}

void TfrmModem::DefBtnClick()
{
    // The values come from the first entry of the default table. Nothing is stored until OK or
    // Update.
    const panellink::ModemEntry d = panellink::ModemTable::defaults(QString()).entries()[0];
    for (int i = 0; i < 16; ++i)
        stringEdits()[i]->setText(platform::bytesToText(d.fields[i + 1]));
    for (int i = 0; i < 4; ++i)
        timeoutFields()[i]->setText(platform::bytesToText(d.fields[17 + i]));
}

void TfrmModem::btnAddClick()
{
    // Told when the button is done, not when the menu command that holds the dialog open ends.
    app::SaveOperation button(app::SaveOperation::OfItsOwn);
    // When the table already holds MaxEntries or more entries, nothing is added. The message's
    // "%d" is replaced by that bound.
    if (table().count() >= panellink::ModemTable::MaxEntries) {
        TUtility::ShowMessageBox(TUtility::GetMessageText(MsgModemTableFull).replace(QLatin1String("%d"), QString::number(
                                                                                              panellink::ModemTable::MaxEntries)),
                                 TUtility::GetMessageText(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Error);
        return;
    }
    QString name;
    // A false return from pickName adds nothing; an empty name becomes the default entry name.
    if (!TfrmModemName::pickName(this, table(), name))
        return;
    if (name.isEmpty())
        name = TUtility::GetMessageText(MsgDefaultModem);
    // An entry overwritten by name keeps the selection the combo shows; a new one is selected.
    panellink::ModemTable changed = table();
    changed.select(cbModemType->currentIndex());
    changed.add(storedNameFor(name), currentValues());
    if (!StoreModemParams(changed))
        return;
    fillCombo();
    CancelBtn->setEnabled(false); // the store was written at once
}

void TfrmModem::btnUpdateClick()
{
    app::SaveOperation button(app::SaveOperation::OfItsOwn);
    const int index = cbModemType->currentIndex();
    QByteArray name = comboNameBytes();
    // Update is refused when no entry is selected, or when the combo's text no longer names the
    // entry at its index. Typing a new name and pressing Update shows the warning and stores
    // nothing.
    if (index < 0 || index >= table().count() || name != table().entries()[index].name()) {
        TUtility::ShowMessageBox(TUtility::GetMessageText(MsgUpdateNotPermitted), TUtility::GetMessageText(msgbox::Caption::Warning),
                                 msgbox::Buttons::Ok | msgbox::Icon::Warning);
        return;
    }
    if (TUtility::ShowMessageBox(TUtility::GetMessageText(msgtext::Overwrite),
                                 TUtility::GetMessageText(msgbox::Caption::Warning),
                                 msgbox::Buttons::YesNo) != msgbox::Answer::Yes)
        return;
    if (name.isEmpty())
        name = platform::textToBytes(TUtility::GetMessageText(MsgDefaultModem));
    // The updated entry is the selected one, in the store as in the combo.
    panellink::ModemTable changed = table();
    changed.select(index);
    changed.replace(index, name, currentValues());
    if (!StoreModemParams(changed))
        return;
    fillCombo();
    CancelBtn->setEnabled(false);
}

QByteArray TfrmModem::comboNameBytes() const
{
    // An item's own text stands for its stored name, whatever language shows
    // it now; a text typed or loaded is taken in the current code page.
    const int index = cbModemType->currentIndex();
    if (index >= 0 && cbModemType->currentText() == cbModemType->itemText(index))
        return cbModemType->itemData(index).toByteArray();
    return platform::textToBytes(cbModemType->currentText());
}

QByteArray TfrmModem::storedNameFor(const QString& listed) const
{
    // The picker lists each entry's name in the code page of the language now:
    // a name it listed stands for that entry's bytes, which the page may not
    // give back (a letter it lacks); a new name is taken in that page.
    for (const auto& e : table().entries())
        if (platform::bytesToText(e.name()) == listed)
            return e.name();
    return platform::textToBytes(listed);
}

void TfrmModem::btnDeleteClick()
{
    app::SaveOperation button(app::SaveOperation::OfItsOwn);
    const int index = cbModemType->currentIndex();
    // With an empty table or no selection the button does nothing.
    if (table().count() == 0 || index < 0)
        return;
    const QString question = TUtility::GetMessageText(MsgSureToDelete) + QStringLiteral(" [") +
        platform::bytesToText(table().entries()[index].name()) +
        QStringLiteral("]");
    panellink::ModemTable changed = table();
    changed.select(index);
    // Answering No still writes the table with this index selected, but Cancel stays enabled.
    const bool yes = TUtility::ShowMessageBox(question, TUtility::GetMessageText(msgbox::Caption::Query),
                                              msgbox::Buttons::YesNo) == msgbox::Answer::Yes;
    if (yes)
        changed.remove(index);
    // The store is written after every press; the table changes with it only.
    if (!StoreModemParams(changed))
        return;
    fillCombo();
    if (yes)
        CancelBtn->setEnabled(false);
}

// Loading fills the edits and mirrors from the entry and stores nothing. Index 0 is shown under
// the default name, and Tag records the index.
void TfrmModem::btnLoadClick()
{
    const int index = cbModemType->currentIndex();
    if (index < 0 || index >= table().count())
        return;
    const panellink::ModemEntry& e = table().entries()[index];
    showEntry(e);
    cbModemType->setEditText(index == 0 ? TUtility::GetMessageText(MsgDefaultModem) : platform::bytesToText(e.name()));
    cbModemType->setProperty("Tag", index);
}

void TfrmModem::cbModemTypeChange()
{
    // An edited text can leave no current item; the first item is then selected when one exists.
    // Load stays bold until the next FormShow.
    if (cbModemType->currentIndex() < 0 && cbModemType->count() > 0)
        cbModemType->setCurrentIndex(0);
    QFont f = btnLoad->font();
    f.setBold(true);
    btnLoad->setFont(f);
}

QString TfrmModem::exportPath() const { return platform::paths().inProgramDir(QStringLiteral("ModemStrings.INI")); }

void TfrmModem::btnExportClick()
{
    panellink::ModemTimeouts timeouts;
    for (int i = 0; i < 4; ++i)
        timeouts[i] = timeoutFields()[i]->text().trimmed();
    // The export holds the table and the visible timeouts. A failed write shows access denied
    // together with the path.
    if (!platform::writeFileAtomically(exportPath(), table().exportIni(timeouts)).isDone()) {
        TUtility::ShowMessageBox(TUtility::GetMessageText(MsgAccessDenied) + QStringLiteral(" - ") + exportPath(),
                                 TUtility::GetMessageText(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Error);
        return;
    }
    StatusBar->showMessage(QStringLiteral("Done"));
}

void TfrmModem::btnImportClick()
{
    app::SaveOperation button(app::SaveOperation::OfItsOwn);
    // The export file is a few kilobytes; one past the table's own bound is not
    // one, and a part of it is never taken for the whole.
    QByteArray text;
    QString why;
    // A file that exists but cannot be read shows the path and the reason; a missing file shows
    // the not-found message.
    if (!platform::readWholeFile(exportPath(), text, panellink::ModemTable::MaxEntryBytes, &why)) {
        TUtility::ShowMessageBox(QFileInfo::exists(exportPath())
                                     ? exportPath() + QStringLiteral(": ") + why
                                     : TUtility::GetMessageText(MsgFileNotFound) + QStringLiteral(" - ") + exportPath(),
                                 TUtility::GetMessageText(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Error);
        return;
    }
    panellink::ModemTimeouts timeouts;
    for (int i = 0; i < 4; ++i)
        timeouts[i] = timeoutFields()[i]->text().trimmed();
    // The import works on a copy that carries the combo's selection, so a refused file or a failed
    // write leaves the table unchanged.
    panellink::ModemTable changed = table();
    changed.select(cbModemType->currentIndex());
    if (const auto refusal = changed.importIni(text, timeouts, TUtility::GetMessageText(MsgDefaultModem))) {
        // Nothing of the file is taken; the box names the line to mend.
        TUtility::ShowMessageBox(platform::messageText(platform::own_text::ModemImportRefused,
                                                       {QString::number(refusal->line), refusal->reason}) +
                                     QStringLiteral(" - ") + exportPath(),
                                 TUtility::GetMessageText(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Error);
        return;
    }
    if (!StoreModemParams(changed))
        return;
    fillCombo();
    // The timeouts as importIni left them go into the visible edits only after the store took the
    // table.
    for (int i = 0; i < 4; ++i)
        timeoutFields()[i]->setText(timeouts[i]);
    StatusBar->showMessage(QStringLiteral("Done"));
}
