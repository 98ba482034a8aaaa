#pragma once

#include "engine/streams/Observable.h"

#include <cstdint>

// Streams driven by the frame loop, in scaled time. Each subscription has a clock of its own, which starts with it and
// stops when it is disposed of or its owner is gone. None fires in the frame in which it was made.

namespace engine {

/// Signals once.
Observable<> ObserveTimer(double delaySeconds);

/// Counts from 0, first after one period and at most once a frame. A period of 0 is every frame.
Observable<std::int64_t> ObserveInterval(double periodSeconds);

} // namespace engine
