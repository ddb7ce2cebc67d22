#pragma once
// When the line's receive and transmit lamps show lit, frame by frame. A
// byte going by lights its lamp, and lit lamps go out together HoldMs after
// the last byte either way: a lone request or reply flashes its lamp, and
// while the link polls (a request every quarter of a second or so) both
// lamps stay lit, as a line's lamps do under steady traffic, rather than
// being painted out and in again for every request (each paint costs more
// than the program's whole polling). What the lamps show changes only in
// frames, at most one paint in FrameMs: a lamp that lights waits for the
// end of one, unless the other lights meanwhile, so that a request and the
// reply that follows it at once light their lamps in the same paint. A lamp
// lit for any part of a frame's time shows lit in that frame, so no flash
// is lost for being shorter than a frame, or for a frame that came late.
// Times are milliseconds on the caller's clock.
#include <array>
#include <cstdint>
#include <optional>

namespace panellink {

class LineLamps {
public:
    enum Lamp { Receive = 0, Transmit = 1 };
    static constexpr int LampCount = 2;
    // The shortest time between two paints, a little longer than a request
    // and the start of a prompt reply take on the line.
    static constexpr std::int64_t FrameMs = 25;
    // How long lamps stay lit after the last byte: longer than one round of
    // polling on a direct link (a request, a panel's answer some ticks on,
    // and the transmit gap of 4 ticks after it).
    static constexpr std::int64_t HoldMs = 500;

    // A byte went by at `now`. True when the next frame falls due sooner
    // than it did: the caller sets its timer for due(), or runs the frame
    // at once when it is due by now.
    bool flash(Lamp lamp, std::int64_t now);
    // The frame at `now`: which lamps show lit from now on. True when one of
    // them changed, which wants a paint. Afterwards due() says when the next
    // frame falls due, if any lamp shows lit.
    bool frame(std::int64_t now);
    // When the next frame falls due; none while every lamp is dark.
    std::optional<std::int64_t> due() const { return due_; }
    bool shown(Lamp lamp) const { return lamps_[lamp].shown; }
    // Every lamp dark at once, nothing pending.
    void clear();

private:
    struct State {
        bool shown = false;   // as the last frame left it
        bool flashed = false; // lit since the last frame while shown dark
    };
    std::array<State, LampCount> lamps_{};
    static constexpr std::int64_t NoPaint = -(std::int64_t(1) << 62);
    std::int64_t holdEnd_ = 0; // when lit lamps go out
    std::int64_t lastPaint_ = NoPaint; // the last frame that changed a lamp
    std::optional<std::int64_t> due_;
};

} // namespace panellink
