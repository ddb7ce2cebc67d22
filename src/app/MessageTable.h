#pragma once
#include "platform/MessageTexts.h"

#include <array>

namespace app {

// The designed texts 0 to 367, then the program's own (platform::own_text).
constexpr int DesignedMessageCount = 368;
constexpr int MessageCount = platform::own_text::End;
static_assert(platform::own_text::First == DesignedMessageCount);

// The built-in English texts of the message table, by number.
const std::array<const char*, MessageCount>& builtInMessages();

} // namespace app
