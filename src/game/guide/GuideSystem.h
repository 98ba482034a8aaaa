#pragma once

#include "engine/trees/BehaviourTree.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::Guide {

struct TEventOnGuideDataChange;

/// Runs one guide at a time: picks it from the model's lists, loads its tree, waits for its delay and its scene, then
/// ticks the tree once a frame until it ends. A forced guide shows the input mask while it runs. Main thread only.
class GuideSystem final : public base::Object
{
public:
    /// Starts the first listed guide, if any, and listens from now on.
    GuideSystem();
    void DeInit();

    bool TryStartGuide();
    bool TryStartWeakGuide();
    bool StartGuide(int32_t guideId);
    Ptr<engine::BehaviourTree> LoadByGuideId(int32_t guideId) const;
    void FinishCurGuide();
    void OnGuideDataChange(const TEventOnGuideDataChange& event);
    void OnUpdate(float dt);
    void GuideTick(float dt);
    /// False while a step report waits for the server.
    static bool NetWorkCheck();
    bool EnvCheck() const;
    void EnableGuide();
    void DisableGuide();
    void GuideEnableHandle();
    void GuideDisableHandle();
    static void ReleaseTree(const Ptr<engine::BehaviourTree>& tree);

    int32_t CurGuideId() const { return m_CurGuideId; }
    bool IsEnable() const { return m_IsEnable; }

private:
    bool IsForced() const;

    int32_t m_CurGuideId = 0;
    Ptr<engine::BehaviourTree> m_CurBehaviour;
    bool m_IsEnable = false;
    /// The tree has been enabled for its first tick.
    bool m_TreeStarted = false;
    float m_EnvDelayTime = 0;
};

} // namespace Q7::ScriptGame::Guide
