#pragma once
#include <functional>

// Real time in a test only tells never from eventually: what a bound guards
// against (a wait that sleeps until the next input, a process that lives on)
// takes tens of seconds or for ever, so a bound this generous still catches
// it and a busy machine does not reach it. Durations are checked on the
// virtual clock, or as "at least" in real time.
constexpr int EventuallyMs = 30000;

// For the tests that run against a real process or device: dispatches
// events until done holds or ms of wall time have passed; returns done().
bool runUntil(const std::function<bool()>& done, int ms = EventuallyMs);

// For the steps that wait only for time: dispatches events with nothing to
// wake the loop but what the program itself arms (no input, no wake-up timer
// of the test) until done holds; false when ms pass first.
bool happensByItself(const std::function<bool()>& done, int ms = EventuallyMs);
