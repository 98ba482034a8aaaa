#pragma once

#include "sandbox/city/City.h"

namespace sandbox {

/// Fills an empty city with what a new player finds, at the start of the morning's work.
void FoundCity(City& city);

/// Lets the flotsam and the treasure drift in again wherever they were used up.
void RefillSea(City& city);

} // namespace sandbox
