#pragma once

#include <string>
#include <vector>

namespace test {

/// Holds every registered window, sub-panel and view against its template, through the running asset system.
/// Gives one line for each template, node, component or listener that is missing, and each place for a sub-panel.
///
///     EXPECT_THAT(FindViewFaults(), testing::IsEmpty());
std::vector<std::string> FindViewFaults();

} // namespace test
