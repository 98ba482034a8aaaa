#pragma once

#include "devtools/reflection/Library.h"

namespace test {

/// A library of sample types for the evaluator's tests, registered once under "Xpron.Tests":
/// `Xpron.Tests.Sample` (fields, a property, overloads, defaults, an out parameter, a generic method),
/// `Xpron.Tests.Short` (a 16-bit number without negation) and `Xpron.Tests.Vector` (with a negation operator).
const Xpron::Library& SampleLibrary();

/// What Sample's static field holds; tests reset it.
extern std::int32_t SampleCounter;

} // namespace test
