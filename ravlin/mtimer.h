// MTimer: the table of running timers and the one callback through which every tick arrives.
#pragma once

#include "ravlin/ctimer.h"

namespace ravlin::timers {

constexpr long kTooManyTimers = 13651;
constexpr long kCantCreateTimer = 13652;
constexpr int kPlaces = 100;

// Starts the system timer with the timer's interval and takes a reference into the first free
// place. 0, or kCantCreateTimer / kTooManyTimers with the timer stopped (interval and identifier
// 0).
long StartTimer(CTimerObject* timer);
// Releases the system timer and the place of the running timer with this timer's identifier.
void RemoveTimer(CTimerObject* timer);

}  // namespace ravlin::timers
