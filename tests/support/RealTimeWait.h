#pragma once
#include <functional>

// For the tests that run against a real process or device: dispatches
// events until done holds or ms of wall time have passed; returns done().
bool runUntil(const std::function<bool()>& done, int ms);

// For the steps that wait only for time: dispatches events with nothing to
// wake the loop but what the program itself arms (no input, no wake-up timer
// of the test) until done holds; false when ms pass first.
bool happensByItself(const std::function<bool()>& done, int ms);
