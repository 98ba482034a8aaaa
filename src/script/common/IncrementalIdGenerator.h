#pragma once

#include "core/singleton/Singleton.h"
#include "script/Fwd.h"

#include <cstdint>
#include <limits>

namespace Q7::ScriptCore {

/// Positive ids for things that live only while the client runs. Main thread only.
class IncrementalIdGenerator final : public Singleton<IncrementalIdGenerator>
{
public:
    std::int64_t GenId()
    {
        if (m_IdCount == std::numeric_limits<std::int64_t>::max()) {
            m_IdCount = 0;
        }
        return ++m_IdCount;
    }

private:
    std::int64_t m_IdCount = 0;
};

} // namespace Q7::ScriptCore
