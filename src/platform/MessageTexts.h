#pragma once
#include "platform/TextFill.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace platform {

// Texts of the program's own, numbered after the message table's designed
// texts (0 to 367): the message table carries them like the others, so the
// language files and the translator's editors change them too. Their
// built-in English lives here, where every library reaches it.
namespace own_text {
enum Number : int {
    First = 368,
    CallerWithoutCode = First, // a panel that called in without an access code
    ChangeAcceptedCode,        // confirm a new code for a panel that took ours
    InvalidDialString,         // %s: the number typed
    HexDigitsOnly,
    FileInUse,
    NotARegularFile,
    FileTooLarge,
    LogKeptAside,              // %s: the log file, %s: the name it was kept as
    StoreEntryKept,            // %s: the entry, %s: the file it was kept in
    StoreEntryLeft,            // %s: the entry, %s: the reason
    LogTooLarge,
    LogDamaged,
    LogUnreadable,
    LogNotCompressed,
    PortOpenFailed,            // %s port, %s reason, %s COM name, %s settings file, %s COM name
    PortLostStatus,            // %s port, %s reason
    PortLost,                  // %s port, %s reason
    ReadNotCompleted,
    WriteNotCompleted,
    EventsNotCompleted,
    PanelStoppedAnswering,
    NotAnInteger,              // %s: the text typed
    StillPrinting,
    DeviceAccessDenied,        // %s: the device
    DeviceGroupDenied,         // %s device, %s group, %s group
    ValueOutOfRange,
    InvalidCharacter,
    IncompleteEntry,
    StoreEntryNotWritten,      // %s: the entry
    CompressionFailed,
    FileNotFound,              // %s: the file
    FileNotOpened,             // %s: the file, %s: the reason
    DeviceClosedLine,
    InvalidStoreFileName,      // %s: the name
    StoreNotOpened,            // %s: the file, %s: the reason
    StoreNotWritten,           // %s: the file, %s: the reason
    StoreNotOpen,
    FileLeftUnused,            // %s: the file, %s: the reason
    CannotReadIt,
    ContentTooLarge,           // %s: the cap in KB
    ItCannotBeRead,
    NoKnownLanguage,
    NoLanguageCode,
    NotInLanguageMenu,         // %s: the file, %s: the reason
    ModemNameControl,
    ModemStringZero,
    ModemImportRefused,        // %s: the line, %s: the reason
    DialTryOutcome,            // %s "Connect Failed", %s outcome, %s try, %s tries
    NoAnswer,
    CallLost,                  // %s: the modem's NO CARRIER
    ModemLostCall,
    DeviceRootOnly,            // %s device, %s group, %s device name, %s group, %s group
    StoreChangedOutside,       // %s: the file
    StoreReopenOffer,
    DeviceInUse,               // %s: the device
    ModemCheck,                // %s: the port and its device
    RunningCopyShown,          // %s the program's title, %s the display
    RunningCopyNoWindow,       // %s the program's title, %s its process, %s its process
    RunningCopyNoAnswer,       // %s the program's title, %s its process, %s its process
    PrinterNotStarted,
    PrinterNoNewPage,
    PrinterNotFinished,
    StoreDamaged,              // %s: one of the reasons below
    StoreFatWrongLength,
    StoreFatEntryOutside,      // %s: the entry
    StoreChainStartsOutside,
    StoreChainLoops,
    StoreChainLeaves,
    StoreChainIntoFree,
    StoreRecordNumberTwice,    // %s: the number
    StoreNegativeSize,         // %s: the entry
    StoreRootNotFirst,
    StoreNoParent,             // %s: the entry
    StoreNestsTooDeeply,
    StoreNoRoot,
    StoreNameTwice,            // %s: the name
    StoreCutShort,
    StoreBlockSize,            // %s: the block size
    StoreFatChainLoops,
    StoreFatChainBroken,
    StoreNoDirectoryBlocks,
    StoreBlocksNotSize,        // %s: the entry
    StoreFatBlockShared,
    StoreDirectoryBlockShared,
    StoreEntryBlockShared,     // %s: the entry
    StoreEntryTooLarge,        // %s: the limit in bytes
    StoreEntryNotInflated,
    StoreFoldersTooDeep,
    StoreBlockSizeRefused,     // %s: the block size
    StoreEntrySizeMismatch,    // %s the size given, %s the bytes there
    StoreEntryNotRead,
    StoreNameIsFolder,         // %s: the name
    StoreEntryNotStored,
    StoreEntryNotCompressed,
    UnknownEvent,              // %s: the event code
    InvalidDate,
    InvalidTime,
    BuiltInLoginsRecreated,
    PortLostPanel,             // %s: the port
    RunningCopyEnding,         // %s the program's title, %s its process
    StoreOpenedAgainNotWritten,
    StoreEntryNotReadFromFile,
    FileNotOpen,
    CannotWriteFile,           // %s: the file
    CannotOpenDevice,          // %s: the device
    NoSpaceLeft,
    AccessDenied,
    ReadOnlyFileSystem,
    FileSizeLimit,
    DiskQuotaExceeded,
    NoSuchFileOrFolder,
    PathPartNotFolder,
    IsAFolder,
    InputOutputError,
    NameTooLong,
    TooManyOpenFiles,
    FileExists,
    DeviceBusy,
    NoSuchDevice,
    OtherSystemError,          // %s: the error number, %s: the system's own words
    DeviceAlreadyOpen,
    DeviceNotOpen,
    DeviceWriteFailed,
    DeviceReadFailed,
    DeviceGone,
    DeviceSettingRefused,
    DeviceTimedOut,
    FileOperationFailed,
    StoreChangedOutsideNotRead, // %s: the file
    LoginNotInStore,           // %s: the login name
    AudioMessageTitle,         // %s: the message number
    ReadStopped,
    StoreFileReadOnly,
    StoreReplaceUnchecked,     // %s: the file
    StoreChangedDuringSave,    // %s: the file
    StoreNotCheckedDuringSave, // %s: the file, %s: the reason
    StoreSwapBackFailed,       // %s the reason, %s the file, %s the file it is kept as
    StoreFileKeptAs,           // %s: the file it is kept as
    StoreFileNotPutBack,       // %s the reason, %s the file it is kept as
    StorePutBack,              // %s the store's file, %s the name a killed save had left it under
    StoreEntryUnread,          // %s the entry, %s the store's error
    StoreReadEndedEarly,
    StoreEndsBeforeItsBlocks,
    CrossDeviceLink,
    NotConnected,
    ConnectionAborted,
    ConnectionReset,
    ConnectionTimedOut,
    StaleFileHandle,
    NotSupported,
    End
};
} // namespace own_text

// The built-in English of own text n; nullptr outside own_text::First to End.
const char* ownTextEnglish(int n);

// Message n in the current language. The windows install the message table
// here; until then an own text is its English and any other its number.
QString messageText(int n);
void setMessageTextSource(std::function<QString(int)> source);
// Message n with the values in place of its "%s" in turn.
inline QString messageText(int n, std::initializer_list<QString> values)
{
    return fillPercentS(messageText(n), values);
}

} // namespace platform
