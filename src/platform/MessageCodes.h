#pragma once

// The codes of the program's message box, and the numbers of the message
// table's texts that title a box or that several parts of the program show.
// Plain constants with no dependency, so the libraries without windows pass
// them to their hosts as they are.

// A box's type and its result are the Windows message-box codes: the type is
// a button set ORed with an icon, the result the code of the button pressed.
namespace msgbox {

// The button set: the low four bits of a type.
namespace Buttons {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1; // no set of the program's box: told as an unknown type
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Mask = 0x0F;
} // namespace Buttons

// The icon: the next four bits; none when they are 0.
namespace Icon {
inline constexpr int Error = 0x10;
inline constexpr int Question = 0x20;
inline constexpr int Warning = 0x30;
inline constexpr int Information = 0x40;
inline constexpr int Mask = 0xF0;
} // namespace Icon

// The result. The first button of every set gives Yes; No and OK give the
// same code, so a caller tests for Yes or for Cancel.
namespace Answer {
inline constexpr int UnknownType = 0;
inline constexpr int Yes = 6;
inline constexpr int No = 1;
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
} // namespace Answer

// Messages that title a box by its kind.
namespace Caption {
inline constexpr int Error = 1;    // "Error"
inline constexpr int Query = 28;   // "Query"
inline constexpr int Warning = 35; // "Warning!!"
} // namespace Caption

} // namespace msgbox

// Messages that more than one part of the program shows.
namespace msgtext {
inline constexpr int Untitled = 0;            // the name of a new configuration
inline constexpr int Start = 15;              // the panel buttons on a direct link
inline constexpr int Stop = 16;
inline constexpr int Dial = 17;               // the panel buttons on a modem link
inline constexpr int Hangup = 18;
inline constexpr int Overwrite = 27;          // "Are you sure you want to overwrite the current values?"
inline constexpr int Loaded = 41;
inline constexpr int Loading = 55;
inline constexpr int SecondsRemaining = 62;
inline constexpr int DisableTranslation = 93; // "Disable Translation first"
inline constexpr int FaxDefeatEnabled = 150;
inline constexpr int FaxDefeatDisabled = 151;
inline constexpr int DefeatingFax = 156;
inline constexpr int Vq64RSelected = 158;     // the panel model chosen
inline constexpr int Vq64Selected = 159;
inline constexpr int UpdateDenied = 164;      // the operator may not change the configuration
inline constexpr int PasswordProtected = 207; // the mark of a file protected by a code holder
inline constexpr int On = 215;
inline constexpr int Off = 216;
inline constexpr int Alarm = 247;
inline constexpr int InvalidFormat = 256;     // "Invalid File Format"
inline constexpr int InvalidExtension = 257;  // "Invalid File Extension - File not Saved"
inline constexpr int Vacant = 258;            // an unused pendant or radio code
} // namespace msgtext
