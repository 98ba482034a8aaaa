#pragma once

#include "actors/acts/Act.h"

#include <cstdint>

namespace Q7::ScriptCore {

/// Appends copies of another act datum to its set, one at the start and one per interval.
class ActLoop : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    bool Update(const TimeDeltaInfo& info) override;

    void CreateAct();
    bool StartLoop();

private:
    float m_Time = 0;
    float m_IntervalTime = 0;
    std::int32_t m_LoopTime = 0;
    std::int32_t m_CurTime = 0;
    Ptr<ActData> m_LoopAct;
};

} // namespace Q7::ScriptCore
