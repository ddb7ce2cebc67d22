/*
 * Linear search by name; with duplicate names the first one wins.
 */
#include "operators/ControlState.h"

namespace operators {

const ControlState* findControl(const ControlStates& states, const QString& name)
{
    for (const ControlState& s : states)
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace operators
