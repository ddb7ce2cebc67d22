#pragma once
#include <cstdint>

namespace platform {

// The Windows language id of the system's language (its locale), 2057
// (English, United Kingdom) when it is none the program knows.
std::int32_t systemDefaultLanguageId();

} // namespace platform
