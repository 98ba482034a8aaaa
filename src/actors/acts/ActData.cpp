/*
 * Resolves a datum's act kind on first use and defines the order of data by trigger.
 */
#include "actors/acts/ActData.h"

#include <cmath>
#include <limits>

namespace Q7::ScriptCore {

const ActKind* ActData::ActType() const
{
    // The flag is separate because null is a valid answer too.
    if (!m_ActTypeInitialized) {
        m_ActType = GetActType();
        m_ActTypeInitialized = true;
    }
    return m_ActType;
}

int ActData::Compare(const ActData& left, const ActData& right)
{
    // A mixed pair compares by time: a dynamic trigger with time 0 and offset 5 against a static
    // one with time 2 gives -1.
    const bool dynamic = left.trigger.triggerType == ActTriggerType::DynamicTime &&
                         right.trigger.triggerType == ActTriggerType::DynamicTime;
    const float leftKey = dynamic ? left.trigger.timeOffset : left.trigger.time;
    const float rightKey = dynamic ? right.trigger.timeOffset : right.trigger.time;
    if (leftKey > rightKey) {
        return 1;
    }
    if (std::abs(leftKey - rightKey) < std::numeric_limits<float>::denorm_min()) {
        return 0;
    }
    return -1;
}

} // namespace Q7::ScriptCore
