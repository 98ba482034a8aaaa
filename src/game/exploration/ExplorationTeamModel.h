#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::Exploration {

/// The boat of one team while the map is entered, with its wake and its focus ring. Main thread only.
class ExplorationTeamModel
{
public:
    static constexpr float m_HideFocusTime = 3.0F;
    static constexpr const char* TailName = "Fx_EM_ExploreHut_Boat_Trail";
    static constexpr const char* FocusName = "Fx_EM_ExploreHut_Boat_Selected";

    /// Puts the boat under the parent, hidden, with both effects off.
    ExplorationTeamModel(const Ref<Node>& boat, const Ref<Node>& parent);

    /// Shown boats stand at one and a half times their size.
    void SetModelPos(Vector3 position, bool isShow);
    void SetQuaternion(Quaternion rotation);
    void HideOrShowTailParticle(bool isShow);
    void HideOrShowFocusParticle(bool isShow);

    const Ref<Node>& BoatGo() const { return m_BoatModel; }
    float HideFocusLeftTime() const { return m_HideFocusLeftTime; }
    void SetHideFocusLeftTime(float time) { m_HideFocusLeftTime = time; }

private:
    static void Switch(const Ref<Node>& effect, bool& state, bool isShow);

    Ref<Node> m_BoatModel;
    Ref<Node> m_TailParticle;
    Ref<Node> m_FocusParticle;
    bool m_IsShowTail = true;
    bool m_IsShowFocus = true;
    float m_HideFocusLeftTime = 0;
};

} // namespace Q7::ScriptGame::Exploration
