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
    /// Takes the running guide off while the city is away, as for the world map: its mask goes, and it starts again
    /// from its root once the city is back, passing by its break point what was passed, as after a log-in. A step's
    /// target, as the build menu or a ring, closes with the city, and the step would wait for it under the mask that
    /// keeps the player from opening it again.
    void StepAside();
    /// Plays the running guide again from its root after the tick under way, as `StepAside` and the way back do: for a
    /// step whose target is gone for good.
    void ReplayFromTheStart() { m_Replay = true; }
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
    bool m_Replay = false;
    float m_EnvDelayTime = 0;
};

} // namespace Q7::ScriptGame::Guide
