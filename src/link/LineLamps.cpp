#include "link/LineLamps.h"

#include <algorithm>

namespace panellink {

bool LineLamps::flash(Lamp lamp, std::int64_t now)
{
    State& s = lamps_[lamp];
    holdEnd_ = std::max(holdEnd_, now + HoldMs);
    // A lamp already lit shows the byte, and stays lit through the frame set
    // for the end of the hold, which looks again then.
    if (s.shown)
        return false;
    s.flashed = true;
    // A dark one lights at the end of a frame, or at once when every lamp
    // then lights (nothing is left to wait for) and a frame has passed.
    const bool all = std::all_of(lamps_.begin(), lamps_.end(), [](const State& l) { return l.flashed || l.shown; });
    const std::int64_t at = all ? std::max(now, lastPaint_ + FrameMs) : now + FrameMs;
    if (due_ && *due_ <= at)
        return false;
    due_ = at;
    return true;
}

bool LineLamps::frame(std::int64_t now)
{
    bool changed = false;
    bool anyLit = false;
    for (State& s : lamps_) {
        const bool lit = s.flashed || (s.shown && now < holdEnd_);
        changed = changed || lit != s.shown;
        anyLit = anyLit || lit;
        s.shown = lit;
        s.flashed = false;
    }
    if (changed)
        lastPaint_ = now;
    // Lit lamps go out at the end of the hold, a frame after the last paint
    // at the soonest.
    due_.reset();
    if (anyLit)
        due_ = std::max(holdEnd_, lastPaint_ + FrameMs);
    return changed;
}

void LineLamps::clear()
{
    lamps_ = {};
    holdEnd_ = 0;
    lastPaint_ = NoPaint;
    due_.reset();
}

} // namespace panellink
