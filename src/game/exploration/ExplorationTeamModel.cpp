/*
 * Moves, turns, shows and hides one boat node and its two effects. The boat is hidden by a zero
 * scale, the effects by their active flag. A missing boat or effect makes the calls on it do
 * nothing.
 */
#include "game/exploration/ExplorationTeamModel.h"

namespace Q7::ScriptGame::Exploration {

ExplorationTeamModel::ExplorationTeamModel(const Ref<Node>& boat, const Ref<Node>& parent) : m_BoatModel(boat)
{
    if (!m_BoatModel) {
        return;
    }
    m_BoatModel->SetParent(parent, false);
    m_BoatModel->SetLocalScale(Vector3::Zero);
    m_TailParticle = m_BoatModel->Find(TailName);
    m_FocusParticle = m_BoatModel->Find(FocusName);
    HideOrShowFocusParticle(false);
    HideOrShowTailParticle(false);
}

void ExplorationTeamModel::SetModelPos(Vector3 position, bool isShow)
{
    if (!m_BoatModel) {
        return;
    }
    m_BoatModel->SetPosition(position);
    m_BoatModel->SetLocalScale(isShow ? Vector3(1.5F, 1.5F, 1.5F) : Vector3::Zero);
}

void ExplorationTeamModel::SetQuaternion(Quaternion rotation)
{
    if (m_BoatModel) {
        m_BoatModel->SetRotation(rotation);
    }
}

// Acts on a change only. Both flags begin as true so that the constructor's calls with false get
// past this test and really switch the effects off.
void ExplorationTeamModel::Switch(const Ref<Node>& effect, bool& state, bool isShow)
{
    if (state == isShow || !effect) {
        return;
    }
    state = isShow;
    effect->SetActive(isShow);
}

void ExplorationTeamModel::HideOrShowTailParticle(bool isShow)
{
    Switch(m_TailParticle, m_IsShowTail, isShow);
}

void ExplorationTeamModel::HideOrShowFocusParticle(bool isShow)
{
    if (isShow) {
        // Set before Switch, so showing a ring that is already on still restarts its 3 seconds.
        m_HideFocusLeftTime = m_HideFocusTime;
    }
    Switch(m_FocusParticle, m_IsShowFocus, isShow);
}

} // namespace Q7::ScriptGame::Exploration
