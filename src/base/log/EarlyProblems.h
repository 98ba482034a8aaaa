#pragma once

#include "base/log/Log.h"
#include "base/time/DateTime.h"

#include <source_location>
#include <string>
#include <vector>

namespace base {

/// A warning or error as it was logged, kept for a log that starts after it.
struct KeptLogMessage
{
    LogLevel Level;
    std::string Text;
    std::source_location Where;
    DateTime UtcTime;
};

/// The warnings and errors logged since the process began, for the log that keeps its files, which starts only once
/// the game's start has read what it needs and may have found damaged. The first call hands over the first 64 and
/// ends their keeping; later calls give none.
std::vector<KeptLogMessage> TakeEarlyProblems();

/// Drops what is kept and keeps again from now on, as a new process does: for a test that follows another, whose
/// problems are not the next test's to find in its log.
void KeepEarlyProblemsAnew();

} // namespace base
