#pragma once
#include <array>

namespace app {

constexpr int MessageCount = 368;

// The built-in English texts of the message table, by number.
const std::array<const char*, MessageCount>& builtInMessages();

} // namespace app
