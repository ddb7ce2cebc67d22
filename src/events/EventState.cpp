/*
 * One state for the whole program, built on the first call.
 */
#include "events/EventState.h"

namespace events {

EventLogState& Events()
{
    static EventLogState state;
    return state;
}

} // namespace events
