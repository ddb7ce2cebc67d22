#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

// What the factory defaults take from outside the model: the record names come
// from the message table in the current language (as single-byte text of the
// language's code page), and the miscellaneous record copies the configuration's
// stored clock. The program installs both; until then the built-in English
// texts and a zero clock are used.
namespace config {

using MessageTextSource = std::function<std::string(int messageNumber)>;
using StoredClockSource = std::function<std::array<std::uint8_t, 14>()>;

void SetDefaultsMessageSource(MessageTextSource source);
void SetDefaultsStoredClockSource(StoredClockSource source);

std::string DefaultsMessageText(int messageNumber);
std::array<std::uint8_t, 14> DefaultsStoredClock();

// Message text, a blank and the suffix ("User 12", "Area C").
std::string NumberedName(int messageNumber, const std::string& suffix);
std::string NumberedName(int messageNumber, int number);

} // namespace config
