#pragma once

// Ranges of record fields that more than one page edits. Each page keeps the
// range of its own field; a page only writes back a field the operator
// changed, so a value that another page accepted is shown and kept here even
// when this page would refuse it as an entry.
namespace editor::ranges {

// Area and output times (the image holds them as words, some times ten).
inline constexpr int AreaDelayMax = 999;  // exit delay, stay entry delay (seconds)
inline constexpr int ChimeTimeMax = 999;  // chime beep and chime output time (tenths)
inline constexpr int OutputTimeMax = 999; // reset, on delay (seconds)
inline constexpr int OutputPulseMax = 255;      // pulse time on the Outputs tab (tenths)
inline constexpr int TimesOutputPulseMax = 999; // the same field on the Times tab
inline constexpr int MessageNumberMax = 99;
inline constexpr int ZoneEntryDelayMax = 999;       // seconds, on the Zone Groups tab
inline constexpr int TimesZoneEntryDelayMax = 9999; // the same field on the Times tab (a word as is)
// Dialler mains-fail delay and hold-off on the Dialler tab.
inline constexpr int DiallerDelayMax = 999;
// The same two on the Times tab: as much as the image's word holds, which
// carries them times ten.
inline constexpr int TimesDiallerDelayMax = 65535 / 10;

} // namespace editor::ranges
