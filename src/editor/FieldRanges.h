#pragma once

// Ranges of record fields that more than one page edits: each field has one
// range wherever it is entered, wide enough for every value the panel image
// carries for it, so no page refuses what another one accepted.
namespace editor::ranges {

// Area and output times (the image holds them as words, some times ten).
inline constexpr int AreaDelayMax = 999;  // exit delay, stay entry delay (seconds)
inline constexpr int ChimeTimeMax = 999;  // chime beep and chime output time (tenths)
inline constexpr int OutputTimeMax = 999; // reset, on delay (seconds)
inline constexpr int OutputPulseMax = 999; // pulse time (tenths)
inline constexpr int MessageNumberMax = 99;
inline constexpr int ZoneEntryDelayMax = 999; // seconds
// Dialler mains-fail delay and hold-off (the image holds them times ten in a word).
inline constexpr int DiallerDelayMax = 999;

} // namespace editor::ranges
