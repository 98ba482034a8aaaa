#pragma once

#include "actors/acts/Act.h"
#include "actors/acts/ActPlayables.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptCore {

/// Starts further sets one after another, at the times of the list in its set's variable "playables". The sets it
/// starts are independent of its own.
class ActPlayablesRunner : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    bool Update(const TimeDeltaInfo& info) override;

private:
    std::int32_t m_Index = 0;
    float m_Time = 0;
    std::vector<ActPlayable> m_Playables;
    bool m_HasList = false;
};

} // namespace Q7::ScriptCore
