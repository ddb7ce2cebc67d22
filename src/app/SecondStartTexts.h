#pragma once

namespace app {

// A second start shows its notices before it has any window, so before the
// message table exists: they are taken from the language the running copy
// started with, read from the same files its start-up reads.
void UseLastLanguageMessages();

} // namespace app
