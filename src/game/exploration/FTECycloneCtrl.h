#pragma once

#include "engine/scene/Node.h"
#include "game/Fwd.h"

#include <array>
#include <cstdint>

namespace Q7::ScriptGame::Exploration {

class PathLineDrawer;

/// The cyclone that the tutorial stages over the exploration sea in up to four steps: a model per reached stage, a
/// route through them, and the camera on the newest. One per visit. Main thread only.
class FTECycloneCtrl
{
public:
    static constexpr int kStageCount = 4;
    static constexpr int32_t m_CyclineLineKey = 1511000529;
    static constexpr std::array<int32_t, kStageCount + 1> m_CycloneKey{1511000535, 1511000525, 1511000526, 1511000527,
                                                                       1511000528};
    static constexpr const char* RootName = "CycloneRoot";

    void InitCyclone();
    /// Moves forward to the stage; an earlier or the same stage changes nothing.
    void SetCyclone(int stageIndex);
    /// For the rest of the visit.
    void HideCyclone();
    void Dispose();

    const Ref<Node>& Root() const { return m_CycloneRoot; }
    const Ref<PathLineDrawer>& Line() const { return m_PathLineDrawer; }

private:
    Ref<Node> m_CycloneRoot;
    Ref<Node> m_LineGo;
    Ref<PathLineDrawer> m_PathLineDrawer;
    Ref<Node> m_LastCyclone;
    int m_LastStage = 0;
};

} // namespace Q7::ScriptGame::Exploration
