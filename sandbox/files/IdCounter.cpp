#include "sandbox/files/IdCounter.h"

#include <algorithm>
#include <stdexcept>

namespace sandbox {

IdCounter::IdCounter(int64_t last, int64_t most) : m_Last(last), m_Most(most) {}

void IdCounter::Hold(int64_t id)
{
    const std::scoped_lock lock(m_Lock);
    m_Last = std::max(m_Last, id);
}

int64_t IdCounter::Next()
{
    const std::scoped_lock lock(m_Lock);
    if (m_Last >= m_Most) {
        throw std::runtime_error("the sandbox has handed out every id of a kind, up to " + std::to_string(m_Most));
    }
    return ++m_Last;
}

int64_t IdCounter::Last() const
{
    const std::scoped_lock lock(m_Lock);
    return m_Last;
}

} // namespace sandbox
