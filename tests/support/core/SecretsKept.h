#pragma once

#include "support/core/LogCapture.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Fails the test for every secret that stands in one of the texts, in the captured log, or in a file below the
/// persistent folder. Each secret must be long enough that it cannot stand there by chance.
void ExpectSecretsKept(const std::vector<std::string>& secrets, const LogCapture& log,
                       const std::vector<std::string_view>& texts);

} // namespace test
