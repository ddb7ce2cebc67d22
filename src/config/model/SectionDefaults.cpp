/*
 * Supplies record names and the stored clock to the factory defaults, each from an installed
 * callback when one is set, otherwise from built-in English texts or a zero clock.
 */
#include "config/model/SectionDefaults.h"

#include <utility>

namespace config {
namespace {

// A function-local static is built on its first call, so setting or reading it works even during
// another file's static initialisation.
MessageTextSource& messageSource()
{
    static MessageTextSource source;
    return source;
}

StoredClockSource& clockSource()
{
    static StoredClockSource source;
    return source;
}

// The built-in texts of the messages that name default records.
std::string builtInText(int n)
{
    switch (n) {
    case 127: return "Installer";
    case 128: return "User";
    case 168: return "Access Group";
    case 169: return "Zone Group";
    case 170: return "Scenario";
    case 171: return "Area";
    case 172: return "Zone";
    case 173: return "Output";
    case 174: return "Keypad";
    case 175: return "Phone Number";
    case 253: return "Time Zone";
    default: return {};
    }
}

} // namespace

void SetDefaultsMessageSource(MessageTextSource source) { messageSource() = std::move(source); }
void SetDefaultsStoredClockSource(StoredClockSource source) { clockSource() = std::move(source); }

std::string DefaultsMessageText(int messageNumber)
{
    // A non-empty std::function answers every number; none then reaches the built-in table.
    if (messageSource())
        return messageSource()(messageNumber);
    return builtInText(messageNumber);
}

std::array<std::uint8_t, 14> DefaultsStoredClock()
{
    if (clockSource())
        return clockSource()();
    return {};
}

// For example 175 and "2" give "Phone Number 2" with the built-in texts; a number outside that
// table gives an empty text and so " 2".
std::string NumberedName(int messageNumber, const std::string& suffix)
{
    return DefaultsMessageText(messageNumber) + " " + suffix;
}

std::string NumberedName(int messageNumber, int number) { return NumberedName(messageNumber, std::to_string(number)); }

} // namespace config
