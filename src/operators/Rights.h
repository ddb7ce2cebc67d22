/*
 * Lists the index of each right in a login's rights. Only indices 0 to 30 are named, while
 * RightCount is 32.
 */
#pragma once

namespace operators {

// Index of each right in an operator's rights bytes.
enum Right : int {
    UpdateDefaults = 0,
    InitiateCommunications = 1,
    UploadToPanel = 2,
    DownloadFromPanel = 3,
    PanelMonitor = 4,
    OverrideOutputs = 5,
    OverrideBypass = 6,
    AllowArm = 7,
    AllowDisarm = 8,
    ChangeProductName = 9,
    UpdatePanelClock = 10,
    GetEvents = 11,
    AllowEventsDelete = 12,
    PrintEvents = 13,
    AllowEventsSave = 14,
    Spare = 15,
    ChangeCompanyName = 16,
    ViewConfiguration = 17,
    ChangeConfiguration = 18,
    OverrideEventEncryption = 19,
    PrintConfiguration = 20,
    ExportConfiguration = 21,
    CreateModifyLogins = 22,
    ChangeCommsConfiguration = 23,
    AllowTranslationMenu = 24,
    AllowMultipleLanguages = 25,
    ViewSystemLog = 26,
    ClearSystemLog = 27,
    // Needed to change the code-holder's password and the file password derived from it.
    ChangeEncryptionCode = 28,
    // Marks the code-holder login; the password manager never grants it through a box.
    EncryptionCode = 29,
    AllowModemConfiguration = 30,
    RightCount = 32,
};

} // namespace operators
