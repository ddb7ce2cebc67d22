/*
 * Carries out the configuration commands: new, load, save, export, and reading and writing the
 * defaults entry in the compound store. Data moves between the shared configuration globals (the
 * header carry, data version, site code, format flags and stored clock), the host window's header
 * fields and an encoded stream or store entry. Every dialog, message box, label and log line goes
 * through FileCommandsHost, and this class keeps only the export flag. A header is always built
 * first by headerFromState and then patched for the version being written or read. Load, New and
 * NewFromMenu first ask to save pending changes through ConfirmSaveChanges.
 */
#include "config/files/ConfigFileCommands.h"

#include "config/files/ConfigState.h"
#include "config/files/ConfigStream.h"
#include "config/files/ContainerFile.h"
#include "platform/TextFill.h"
#include "config/model/SectionDefaults.h"
#include "config/model/SectionRegistry.h"
#include "config/model/StreamVersion.h"
#include "config/store/CompoundStore.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <QDir>
#include <QFileInfo>

namespace files {

namespace {

constexpr int MsgSaveFirst = 37;
constexpr int MsgDataInitialised = 44;
constexpr int MsgFileLoaded = 111;
constexpr int MsgFileSaved = 112;
constexpr int MsgNewDefaultsSaved = 188;
constexpr int MsgConfigFilter = 206;
constexpr int MsgDefaultsLoaded = 210;

const QString ConfigFolderName = QStringLiteral("Config");

// Bit 0 of PanelFormatFlags chooses the layout: set gives version 1C and the extension C64R, clear
// gives 1A and C64.
bool isCurrentLayout(std::uint8_t flags)
{
    return (flags & 1) != 0;
}

QString withFileName(const QString& text, const QString& fileName)
{
    return platform::fillPercentS(text, fileName);
}

std::uint8_t takenDataVersion(std::uint8_t v)
{
    // Every other value passes unchanged, so 0x1A stays 0x1A.
    return v == 0x1B ? 0x1C : v; // 1B and 1C files share one model
}

// Resets the export flag on every way out of a save.
class ExportScope {
public:
    explicit ExportScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ExportScope() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

// Two upper-case hex digits padded with zero: data version 0x1C with revision 2 and withRevision
// gives "1C/2", and 0x0A without it gives "0A".
QString dataVersionLabel(std::uint8_t dataVersion, std::uint8_t revision, bool withRevision)
{
    QString text = QStringLiteral("%1").arg(dataVersion, 2, 16, QLatin1Char('0')).toUpper();
    if (withRevision)
        text += QLatin1Char('/') + QString::number(revision);
    return text;
}

// Zero means no panel version and gives an empty label; otherwise the value is divided by 100 to
// two decimals, so 312 gives "3.12".
QString panelVersionLabel(float versionTimes100)
{
    if (versionTimes100 == 0)
        return {};
    return QString::number(double(versionTimes100) * 0.01, 'f', 2);
}

// The lambda reads the StoredClock global when defaults are built, not when this object is made.
ConfigFileCommands::ConfigFileCommands(FileCommandsHost& host) : host_(host)
{
    // Factory defaults copy the stored clock into the miscellaneous record.
    config::SetDefaultsStoredClockSource([] { return StoredClock; });
}

void ConfigFileCommands::errorBox(int textNumber)
{
    host_.showMessageBox(message(textNumber), message(msgbox::Caption::Error), msgbox::Buttons::Ok);
}

// The same text goes to the log and to the status bar.
void ConfigFileCommands::reportDone(const QString& text)
{
    host_.addLogEntry(text);
    host_.setStatusText(text);
}

// Returns true when the caller may go on. That is the case when every section is unchanged and
// ConfigModified is clear, when the operator answers No and the changes are dropped, or when the
// answer is Yes and Save succeeds. Cancel, a cancelled save dialog or a failed write all give
// false.
bool ConfigFileCommands::ConfirmSaveChanges()
{
    if (AllSectionsUnchanged() && !ConfigModified)
        return true;
    const int answer = host_.showMessageBox(message(MsgSaveFirst), message(msgbox::Caption::Query),
                                            msgbox::Buttons::YesNoCancel);
    if (answer == msgbox::Answer::Yes)
        return Save(); // a cancelled dialog or a failed write keeps the configuration
    return answer == msgbox::Answer::No;
}

// Reuses the last folder unless it is empty, the not-yet marker, "." or the program folder itself.
// Otherwise it uses Config under the program folder, which mkpath also accepts when it already
// exists. nullopt comes after the error has been shown, and callers then end the command.
std::optional<QString> ConfigFileCommands::dialogFolder()
{
    const QString last = host_.lastConfigFolder();
    const QString programDir = host_.programDir();
    if (!last.isEmpty() && last != QLatin1String(NoFolderYet) && last != QLatin1String(".")
        && QDir(last) != QDir(programDir))
        return last;
    const QString folder = QDir(programDir).filePath(ConfigFolderName);
    if (!QDir().mkpath(folder)) {
        host_.showError(QStringLiteral("Cannot Create Directory ") + ConfigFolderName);
        return std::nullopt;
    }
    return folder;
}

// The site code comes from the SiteCode global here. A file save replaces it with the bytes of the
// text field, and the load paths read it back from the header.
ConfigHeader ConfigFileCommands::headerFromState(const HeaderFields& fields) const
{
    ConfigHeader h;
    h.blockCrc = ConfigHeaderCarry.fileChecksums;
    h.reserved4 = ConfigHeaderCarry.reserved4;
    h.panelVersion = ConfigHeaderCarry.sessionPanelVersion;
    h.dataVersion = ConfigDataVersion;
    h.signature = ConfigHeaderCarry.writtenSignature;
    h.siteCode = SiteCode;
    h.reserved716 = ConfigHeaderCarry.reserved716;
    h.panelFormatFlags = PanelFormatFlags;
    h.storedClock = StoredClock;
    h.location = fields.location;
    h.phone = fields.phone;
    h.areaLetters = fields.areaLetters;
    h.keypadName = fields.keypadName;
    h.account = fields.account;
    h.namesFromAccount = fields.namesFromAccount;
    return h;
}

bool ConfigFileCommands::Save()
{
    const HeaderFields fields = host_.headerFields();
    const QByteArray base = fields.namesFromAccount ? fields.account : fields.location;
    // The name comes from the account when namesFromAccount is set, otherwise from the location,
    // and falls back to the untitled text when that is empty.
    const QString defaultName = base.isEmpty() ? message(msgtext::Untitled) : host_.displayText(base);

    const bool currentLayout = chosenLayoutIsCurrent();
    // Only bit 0 changes and the other flag bits are kept; SaveConfigFile reads this bit to choose
    // the version word.
    PanelFormatFlags = std::uint8_t((PanelFormatFlags & ~1) | (currentLayout ? 1 : 0));
    const QString extension = currentLayout ? QStringLiteral("C64R") : QStringLiteral("C64");

    const auto folder = dialogFolder();
    if (!folder)
        return false;
    const FileDialogRequest request{*folder, defaultName, extension,
                                    message(MsgConfigFilter) + QStringLiteral("|*.") + extension};
    const auto chosen = host_.askSaveFileName(request);
    if (!chosen)
        return false;
    // A name with another suffix is refused, not renamed, and the comparison is case-sensitive, so
    // "site.c64" is refused when C64 is expected.
    if (QFileInfo(*chosen).suffix() != extension) {
        errorBox(msgtext::InvalidExtension);
        return false;
    }
    // Worked out before the write and used only to put the protected prefix on the report; an
    // export never counts as protected.
    const bool protectedFile = !exportUnprotected_ && !host_.filePassword().isEmpty();
    if (!SaveConfigFile(*chosen))
        return false;

    QString text = withFileName(message(MsgFileSaved), *chosen);
    if (protectedFile)
        text = message(msgtext::PasswordProtected) + QLatin1Char(' ') + text;
    // The folder is remembered only after the file has been written.
    host_.setLastConfigFolder(QFileInfo(*chosen).absolutePath());
    reportDone(text);
    return true;
}

bool ConfigFileCommands::Export()
{
    // The scope clears the flag again on every return from Save, so only this call writes without
    // a password.
    ExportScope scope(exportUnprotected_);
    return Save();
}

bool ConfigFileCommands::SaveConfigFile(const QString& fileName)
{
    // The active page is stored first so that its edits reach the sections before anything is
    // encoded.
    host_.storeActivePage();
    HeaderFields fields = host_.headerFields();
    SiteCode = siteCodeFromText(fields.siteCodeText);

    // The image is packed before pcBlockCrc is read, so the header carries the value taken after
    // packing.
    host_.packImageIfAny();
    ConfigHeaderCarry.fileChecksums = host_.pcBlockCrc();

    ConfigHeader h = headerFromState(fields);
    h.siteCode = fileBytesFromText(fields.siteCodeText);
    std::uint16_t version = ConfigVersion1A;
    // A 1A write keeps the header's panel and data versions from the globals. A 1C write in a
    // session takes both from the panel and also keeps the panel version in the carry for later
    // headers.
    if (isCurrentLayout(PanelFormatFlags)) {
        version = ConfigVersion1C;
        if (const auto panel = host_.sessionPanel()) {
            ConfigHeaderCarry.sessionPanelVersion = panel->versionTimes100;
            h.panelVersion = panel->versionTimes100;
            h.dataVersion = panel->dataVersion;
        }
    }

    const QByteArray password = exportUnprotected_ ? QByteArray() : host_.filePassword();
    const QByteArray stream = encodeConfigStream(h, version, false);
    QString error;
    const ContainerEnvironment env{host_.programDir(), configContainerDumpFilter()};
    // The error text from the container writer goes into the failure report together with the file
    // name.
    if (!WriteContainerFile(fileName, password, stream, version, env, &error)) {
        // The sections took the written records as saved although nothing
        // reached the disk: keep the configuration counted as changed.
        ConfigModified = true;
        host_.reportFailedSave(platform::messageText(platform::own_text::StoreNotWritten,
                                                     {QDir::toNativeSeparators(fileName), error}));
        return false;
    }
    ConfigModified = false;
    return true;
}

void ConfigFileCommands::Load()
{
    if (!ConfirmSaveChanges())
        return;
    // Only preselects the extension; the filter offers both layouts and all files.
    const QString extension = isCurrentLayout(PanelFormatFlags) ? QStringLiteral("C64R") : QStringLiteral("C64");
    const auto folder = dialogFolder();
    if (!folder)
        return;
    const QString filter = message(MsgConfigFilter) + QStringLiteral("(*.C64,*.C64R)|*.C64R;*.C64|All Files|*.*");
    const auto chosen = host_.askOpenFileName({*folder, QString(), extension, filter});
    if (!chosen)
        return;
    if (!LoadConfigFile(*chosen))
        return;
    host_.setLastConfigFolder(QFileInfo(*chosen).absolutePath());
    if (host_.tracingOn())
        host_.writeTraceLog(QStringLiteral("- Config Loaded"));
    // ConfigPresent is set only after the file has been read and every field has been taken.
    ConfigPresent = true;
    host_.pageChangeFromLoad();
}

bool ConfigFileCommands::LoadConfigFile(const QString& fileName)
{
    const ContainerAcceptance accept{host_.filePassword(), ConfigVersion1A, ConfigVersion1C,
                                     host_.mayOverrideFilePassword()};
    const ContainerEnvironment env{host_.programDir(), configContainerDumpFilter()};
    const ContainerReadResult file = ReadContainerFile(fileName, accept, env);
    // Each failing status shows its own box and returns before any global or field changes.
    switch (file.status) {
    case ContainerStatus::FileError:
        host_.showError(file.error);
        return false;
    case ContainerStatus::Damaged:
        errorBox(msgtext::InvalidFormat);
        return false;
    case ContainerStatus::Refused:
        errorBox(msgtext::PasswordProtected);
        return false;
    case ContainerStatus::Ok:
        break;
    }
    // Only the three version words the sections read; others inside the
    // range are refused like any foreign version word.
    if (!IsKnownStreamVersion(file.version)) {
        errorBox(msgtext::PasswordProtected);
        return false;
    }

    // Everything is read into scratch first; nothing changes unless all of it reads.
    HeaderFields fields = host_.headerFields();
    ConfigHeader h = headerFromState(fields);
    if (loadConfigStream(file.payload, file.version, h) != StreamLoad::Ok) {
        errorBox(msgtext::InvalidFormat);
        return false;
    }

    // From here on the read has succeeded and the scratch header is copied into the globals and
    // the fields.
    ConfigHeaderCarry.readSignature = h.signature;
    ConfigHeaderCarry.fileChecksums = h.blockCrc;
    host_.setPcBlockCrc(h.blockCrc);
    fields.siteCodeText = textFromFileBytes(h.siteCode);
    SiteCode = siteCodeFromText(fields.siteCodeText);
    fields.location = h.location;
    fields.phone = h.phone;
    // Any accepted version other than 1A counts as the current layout.
    const bool currentLayout = file.version != ConfigVersion1A;
    if (!currentLayout) {
        PanelFormatFlags = 0;
        // For a 1A file the data version is the high byte of the version word, and the header's
        // later fields are not taken.
        ConfigDataVersion = std::uint8_t(file.version >> 8);
        ConfigHeaderCarry.filePanelVersion = 0; // a 1A file carries no panel version
    } else {
        ConfigHeaderCarry.reserved4 = h.reserved4;
        ConfigHeaderCarry.filePanelVersion = h.panelVersion;
        ConfigDataVersion = takenDataVersion(h.dataVersion);
        ConfigHeaderCarry.reserved716 = h.reserved716;
        PanelFormatFlags = h.panelFormatFlags;
        StoredClock = h.storedClock;
        fields.areaLetters = h.areaLetters;
        fields.keypadName = h.keypadName;
        // The account is cleared and filled only from a header of the current revision. With an
        // older revision namesFromAccount keeps the host's earlier value.
        fields.account.clear();
        if (h.revision() == RevisionCurrent) {
            fields.account = h.account;
            fields.namesFromAccount = h.namesFromAccount;
        }
    }
    host_.setHeaderFields(fields);

    ConfigModified = false;
    host_.clearModifiedMarks();
    // Disabled after a file load; LoadConfigFromStream and New enable it.
    host_.setVersionButtonEnabled(false);
    // In a session the link keeps an image of the panel's own size and
    // layout; a file of another data version cannot be written anyway.
    const auto panel = host_.sessionPanel();
    host_.replaceImageObject(panel ? panel->dataVersion : ConfigDataVersion);
    // The data version choice follows the loaded data version, even when a session panel set the
    // image's version.
    DataVersionChoice = dataVersionChoiceFor(ConfigDataVersion);
    host_.setSiteCodeAccepted(false);

    host_.showFileLabels(panelVersionLabel(ConfigHeaderCarry.filePanelVersion),
                         dataVersionLabel(ConfigDataVersion, h.revision(), currentLayout));
    host_.setStatusText(host_.configTitle() + QLatin1Char(' ') + message(msgtext::Loaded));
    host_.setConfigFileLoaded();
    host_.applyUserRights();
    host_.showAllPages();

    QString text = withFileName(message(MsgFileLoaded), fileName);
    // The prefix depends on whether the file stored a password, not on whether the host has one.
    if (file.passwordStored)
        text = message(msgtext::PasswordProtected) + QLatin1Char(' ') + text;
    reportDone(text);
    return true;
}

void ConfigFileCommands::SetDefaultConfigHeader()
{
    HeaderFields fields = host_.headerFields();
    fields.location.clear();
    fields.account.clear();
    fields.phone.clear();
    fields.siteCodeText.clear();
    fields.areaLetters = "ABCDEFGHIJKLMNOP";
    fields.keypadName = "      TUVEN 64";
    host_.setHeaderFields(fields);
    SiteCode = noSiteCode();
    ConfigHeaderCarry.sessionPanelVersion = 0;
    ConfigDataVersion = 0x1C;
    ConfigHeaderCarry.writtenSignature = CurrentSignature;
    ConfigHeaderCarry.readSignature = CurrentSignature;
    // Flag 1 sets bit 0, so a fresh configuration uses the current layout.
    PanelFormatFlags = 1;
    // Bytes 7 to 12 of the stored clock get these fixed values, and bytes 0 to 6 keep theirs.
    const std::uint8_t dst[] = {1, 10, 2, 3, 3, 3};
    for (int i = 0; i < 6; ++i)
        StoredClock[std::size_t(7 + i)] = dst[i];
}

QByteArray ConfigFileCommands::StoreEntryBytes(bool alsoReference)
{
    host_.packImageIfAny();
    ConfigHeader h = headerFromState(host_.headerFields());
    h.blockCrc = host_.pcBlockCrc();
    const QByteArray entry = encodeStoreEntry(h, alsoReference);
    // The dump holds a masked copy, while the caller gets the entry unmasked.
    if (debugMarkerIn(host_.currentDir()))
        writeDumpFile(host_.programDir(), QStringLiteral("CFOUT.dmp"), maskStoreEntrySecrets(entry));
    return entry;
}

store::StoreOutcome ConfigFileCommands::SaveConfigToStore(const QString& entryName, bool alsoReference)
{
    const store::StoreOutcome written = host_.writeStoreEntry(entryName, StoreEntryBytes(alsoReference));
    // ConfigModified is cleared only on a completed write; a held or failed outcome leaves it as
    // it was.
    if (written.isDone())
        ConfigModified = false;
    return written;
}

bool ConfigFileCommands::LoadConfigFromStream(const QByteArray& entry)
{
    if (debugMarkerIn(host_.currentDir()))
        writeDumpFile(host_.programDir(), QStringLiteral("CFIN.dmp"), maskStoreEntrySecrets(entry));
    HeaderFields fields = host_.headerFields();
    ConfigHeader h = headerFromState(fields);
    std::uint16_t version = 0;
    // A failed decode returns before anything changes, since h is scratch.
    if (loadStoreEntry(entry, h, version) != StreamLoad::Ok)
        return false;

    ConfigHeaderCarry.fileChecksums = h.blockCrc;
    host_.setPcBlockCrc(h.blockCrc);
    ConfigHeaderCarry.reserved4 = h.reserved4;
    ConfigHeaderCarry.filePanelVersion = h.panelVersion;
    ConfigDataVersion = takenDataVersion(h.dataVersion);
    ConfigHeaderCarry.readSignature = h.signature;
    // Unlike a file load, the site code is taken as raw bytes and the text field is rebuilt from
    // it. Every header field is taken whatever the version.
    SiteCode = h.siteCode;
    ConfigHeaderCarry.reserved716 = h.reserved716;
    PanelFormatFlags = h.panelFormatFlags;
    StoredClock = h.storedClock;
    fields.siteCodeText = textFromSiteCode(SiteCode);
    fields.location = h.location;
    fields.phone = h.phone;
    fields.areaLetters = h.areaLetters;
    fields.keypadName = h.keypadName;
    // With an older revision the host's account and name choice stay as they were; they are not
    // cleared as in a file load.
    if (h.revision() == RevisionCurrent) {
        fields.account = h.account;
        fields.namesFromAccount = h.namesFromAccount;
    }
    host_.setHeaderFields(fields);
    ConfigModified = false;
    host_.clearModifiedMarks();
    host_.setVersionButtonEnabled(true);
    host_.setSiteCodeAccepted(false);
    return true;
}

void ConfigFileCommands::LoadOrBuildDefaults()
{
    const store::EntryRead entry = host_.readStoreEntry(QString::fromLatin1(DefaultEntryName));
    // A missing entry, an unread entry and one that does not decode all end in the defaults below.
    if (entry.content && LoadConfigFromStream(*entry.content)) {
        InitialiseAllSections(false);
        return;
    }
    SetDefaultConfigHeader();
    InitialiseAllSections(true);
    // What the store holds is not known (its read was refused, or its file
    // could not be read, and told so): the defaults only stand in for it.
    if (entry.unread)
        return;
    // An entry that is there but cannot be read is kept first, and only then replaced.
    const QString name = QString::fromLatin1(DefaultEntryName);
    const KeptEntry kept = host_.keepUnreadableStoreEntry(name);
    // A NoEntry outcome is not logged.
    if (kept.outcome != KeptEntry::NoEntry)
        host_.addLogEntry(kept.logText(name));
    // When the entry could not be kept, the defaults are not written over it.
    if (kept.outcome == KeptEntry::Failed)
        return;
    // Without a store at all, its failure to open has been told. A first
    // start holds this write for its one save with the logins.
    host_.writeStoreEntryThen(name, StoreEntryBytes(true), [this, name](const store::StoreOutcome& written) {
        // Only a completed write clears ConfigModified; a failed write outside a missing store is
        // reported with the store's reason.
        if (written.isDone())
            ConfigModified = false;
        else if (written.isFailed() && !written.withoutStore())
            host_.reportFailedSave(store::entryNotWrittenText(name, written.reason()));
    });
}

void ConfigFileCommands::SaveAsDefaults()
{
    host_.storeActivePage();
    const QString name = QString::fromLatin1(DefaultEntryName);
    if (const store::StoreOutcome written = SaveConfigToStore(name, true); !written.isDone()) {
        ConfigModified = true; // the sections count as saved, the store does not hold them
        // An outcome that is neither done nor failed returns quietly, without the success report.
        if (written.isFailed())
            host_.reportFailedSave(store::entryNotWrittenText(name, written.reason()));
        return;
    }
    reportDone(message(MsgNewDefaultsSaved));
}

void ConfigFileCommands::New()
{
    if (!ConfirmSaveChanges())
        return;
    // New rebuilds the same defaults as NewFromMenu and also resets the clock, labels, events and
    // ConfigPresent.
    LoadOrBuildDefaults();
    host_.setConfigTitle(host_.configName());
    host_.copyStoredClockToPanelClock();
    host_.showFileLabels(QString(), dataVersionLabel(ConfigDataVersion, 0, false));
    host_.showFilePanelVersionLabel();
    host_.setStatusText(message(MsgDataInitialised));
    host_.setVersionButtonEnabled(true);
    host_.clearEventTable();
    host_.showAllPages();
    // Cleared again here whatever the held defaults write later reports.
    ConfigModified = false;
    host_.clearEventsRetrieved();
    ConfigPresent = false;
    host_.setSiteCodeAccepted(false);
    host_.clearModifiedMarks();
    host_.clearDaylightSavingEdited();
    host_.applyUserRights();
    reportDone(message(MsgDefaultsLoaded));
    host_.updatePanelModelPages();
    host_.setEventButtonsAfterNew();
}

void ConfigFileCommands::NewFromMenu()
{
    if (!ConfirmSaveChanges())
        return;
    LoadOrBuildDefaults();
    host_.setConfigTitle(host_.configName());
    host_.setStatusText(message(MsgDataInitialised));
    ConfigModified = false;
    host_.clearModifiedMarks();
    host_.clearDaylightSavingEdited();
    host_.setSiteCodeAccepted(false);
    host_.applyUserRights();
    // Unlike New, it leaves the event table, the retrieved events and ConfigPresent untouched.
    host_.reinitialiseAndShowPages();
}

} // namespace files
