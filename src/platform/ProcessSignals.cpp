/*
 * Sets SIGXFSZ to be ignored process-wide, through std::signal.
 */
#include "platform/ProcessSignals.h"

#include <csignal>

namespace platform {

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
