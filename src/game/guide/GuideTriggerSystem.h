#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::Guide {

/// Offers the forced guides that have not started yet to the model whenever something happens that can make their
/// conditions hold: a worker is made, a city entity goes, the canteen runs out of food, or a guide ends. Main thread.
class GuideTriggerSystem final : public base::Object
{
public:
    GuideTriggerSystem();
    void DeInit();

    void Trigger();

    const std::vector<int32_t>& Candidates() const { return m_GuideIdList; }

private:
    std::vector<int32_t> m_GuideIdList;
};

} // namespace Q7::ScriptGame::Guide
