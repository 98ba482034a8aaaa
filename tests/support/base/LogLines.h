#pragma once

#include "base/log/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// The texts of the log's messages from its making on, or of those that hold `part`, for as long as it lives. Any
/// thread may log meanwhile.
class LogLines
{
public:
    explicit LogLines(std::string part = "");

    /// What came so far, in order.
    std::vector<std::string> Lines() const;
    /// Whether a text so far holds `part`.
    bool Has(std::string_view part) const;

private:
    std::string m_Part;
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    /// Last, so that it leaves the log first.
    base::LogListener m_Listener;
};

} // namespace test
