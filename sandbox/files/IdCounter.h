#pragma once

#include <cstdint>
#include <limits>
#include <mutex>

namespace sandbox {

/// The last id of one kind that the sandbox handed out, such as the characters'. Whoever loads a file tells it the
/// counter that the file keeps and every id of the kind that the file holds, and a new id lies above all of them:
/// a counter behind its records, as in a file mended by hand or put back from an older copy, would otherwise give a
/// newcomer the id of an earlier record, and with it what belongs to that one. Any thread may call it.
class IdCounter
{
public:
    /// Ids above `last`, up to `most`.
    explicit IdCounter(int64_t last = 0, int64_t most = std::numeric_limits<int64_t>::max());

    /// Notes an id that a file holds, or a counter that it keeps; one at or below the last changes nothing.
    void Hold(int64_t id);
    /// The next id. Throws std::runtime_error once the ids of the kind are used up.
    int64_t Next();
    /// The last id that was handed out or held, as a file keeps it.
    int64_t Last() const;

private:
    mutable std::mutex m_Lock;
    int64_t m_Last;
    const int64_t m_Most;
};

} // namespace sandbox
