#pragma once

// What the fuzz targets share: a check that ends the run on the input that broke a rule, and a log that stays silent,
// since most of what the fuzzer feeds is refused and each refusal would be logged.

#include "base/log/Log.h"

#include <cstdlib>

namespace fuzz {

/// Ends the run at once where a rule of the target does not hold, so that the fuzzer keeps the input.
inline void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

/// From the first call on, the log goes nowhere for the rest of the run.
inline void SilenceTheLog()
{
    class Quiet final : public base::LogHandler
    {
    public:
        void Handle(const base::LogMessage& /*message*/) override {}
    };
    static Quiet quiet;
    static base::LogHandler* const loud = base::SetLogHandler(&quiet);
    static_cast<void>(loud);
}

} // namespace fuzz
