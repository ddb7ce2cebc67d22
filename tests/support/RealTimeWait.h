#pragma once
#include <functional>

// For the tests that run against a real process or device: dispatches
// events until done holds or ms of wall time have passed; returns done().
bool runUntil(const std::function<bool()>& done, int ms);
