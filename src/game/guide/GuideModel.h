#pragma once

#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cspb {
class FinishGuideReq;
class GuideNtf;
class StartGuideReq;
class StartGuideStepReq;
} // namespace cspb

namespace Q7::ScriptGame::Guide {

/// The scratch data that the tasks of every guide tree share. Made at `GuideModel::Init` and kept between guides.
class GuideTreeBlackBoard final : public base::Object
{
public:
    /// A city entity, a chapter task config, a story or an exploration unit: the task that sets it decides.
    int64_t TargetId = 0;
    /// A config id that the trace window puts into element paths; nothing in the guide core writes it.
    int32_t TargetCfgId = 0;
    std::vector<int64_t> WorkerIdList;
    /// The widget bubbles that guide tasks opened.
    std::vector<int64_t> GuideBubbleIdList;
    /// The worker over whom each guide bubble of a worker stands, so that it is closed through the worker's bubbles.
    std::map<int64_t, int64_t> WorkerOfBubble;
    base::Vector3 TargetPos;
};

/// A guide was triggered (`IsEnd` false) or ended (true); no sender.
struct TEventOnGuideDataChange
{
    int32_t GuideId = 0;
    bool IsEnd = false;
};

/// The player's tutorial progress as the server reports it at log-in, the guides that are due, and the requests that
/// start guides and steps and finish guides. A forced guide is known to the server; a weak one lives only in the weak
/// list and is lost at log-out. Main thread only.
class GuideModel final : public QEL::Singleton<GuideModel>
{
public:
    /// Takes the server's progress; a missing message or list counts as empty.
    void Init(const Ptr<cspb::GuideNtf>& ntf);
    /// Empties the lists and the break point and forgets the step reply that is awaited; the blackboard stays.
    void DeInit();

    void DumpList() const;

    const std::vector<int32_t>& GetStartList() const { return m_StartList; }
    const std::vector<int32_t>& GetWeakList() const { return m_WeakGuideList; }
    const std::vector<int32_t>& GetFinishList() const { return m_FinishList; }

    /// Triggers the guide when it is new and its conditions hold. Does nothing between `DeInit` and the next `Init`.
    void RequestTriggerGuide(int32_t guideId);
    bool CheckIsNotNew(int32_t guideId) const;
    /// Triggers without checks.
    void TriggerGuide(int32_t guideId);
    void RequestGuideStart(int32_t guideId);
    void RequestGuideEnd(int32_t guideId);
    /// Reports a step; the guide tree waits until the server has answered it.
    void RequestGuideStepStart(int32_t stepId, bool breakPoint);

    /// True while a forced guide has started and not ended.
    bool HasForceGuide() const { return !m_StartList.empty(); }
    bool CheckGuideIsFinished(int32_t guideId) const;
    bool CheckStepIdIsPass(int32_t stepId) const { return m_BreakPointId >= stepId; }
    int32_t GetBreakPointId() const { return m_BreakPointId; }

    /// Shared by the tasks of all guide trees; absent before the first `Init`.
    Ptr<GuideTreeBlackBoard> BlackBoard;

private:
    friend class QEL::Singleton<GuideModel>;
    GuideModel() = default;

    std::vector<int32_t> m_StartList;
    std::vector<int32_t> m_FinishList;
    std::vector<int32_t> m_WeakGuideList;
    Ptr<cspb::StartGuideReq> m_StartGuideReq;
    Ptr<cspb::FinishGuideReq> m_FinishGuideReq;
    Ptr<cspb::StartGuideStepReq> m_StartStepIdReq;
    int32_t m_BreakPointId = 0;
    bool m_IsActive = false;
};

} // namespace Q7::ScriptGame::Guide
