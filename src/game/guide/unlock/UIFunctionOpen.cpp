/*
 * Plays the announcement as a small state machine driven by the time since m_StartTime.
 * OnSetInitData stores the function id that OnRefresh uses for icon and name and OnShown for the
 * trail's target. Update then moves through the stages and closes the window at the last one.
 */
#include "game/guide/unlock/UIFunctionOpen.h"

#include "config/tables/guide.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/EventSystem.h"
#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/kit/i18n/I18nUtils.h"

#include <algorithm>

namespace Q7::ScriptGame::FunctionOpen {

void UIFunctionOpen::OnSetInitData()
{
    if (const Ptr<UIFunctionOpenData> data = GetData()) {
        m_FuncId = data->FuncId;
    }
}

void UIFunctionOpen::OnLoad()
{
    Restart();
}

void UIFunctionOpen::Restart()
{
    m_Stage = Stage::UnlockEffect;
    // Unscaled time keeps the length of the show independent of the game's time scale.
    m_StartTime = engine::Time::UnscaledTime();
    UpdateEnable = true;
    if (V) {
        // Switching the node off makes the later SetActive(true) a real switch-on, which is what
        // plays its unlock clip.
        V->UnlockNode->SetActive(false);
        V->TrailFx->SetActive(false);
    }
}

void UIFunctionOpen::OnRefresh()
{
    Restart();
    const Ptr<XCfg::FunctionOpen> row = FunctionOpenMgr::I().Row(m_FuncId);
    if (!V || !row) {
        return;
    }
    ResourceMgr::LoadImage(V->FuncIcon, ToDisplayKeyAssetPath(row->Icon, DisplayKeyType::Icon));
    V->FuncName->SetText(I18nUtils::ToLocalization(row->Name, row));
}

void UIFunctionOpen::OnShown()
{
    if (!V) {
        return;
    }
    m_TrailStartPos = V->UnlockNode->Position();
    const Ref<FunctionOpenComp> target = FunctionOpenMgr::I().GetFunction(m_FuncId);
    // Without a registered component the trail ends where it starts, so it stays in place for its
    // duration.
    m_TrailEndPos = target && target->GetNode() ? target->GetNode()->Position() : m_TrailStartPos;
}

void UIFunctionOpen::Update(float /*deltaTime*/)
{
    if (!V) {
        return;
    }
    const float elapsed = static_cast<float>(engine::Time::UnscaledTime() - m_StartTime);
    if (m_Stage == Stage::UnlockEffect) {
        if (elapsed >= m_EffectDur) {
            m_Stage = Stage::ShowFunction;
        } else {
            V->UnlockFx->SetActive(true);
        }
    }
    // The stages are separate ifs, not an else chain, so one long frame can pass through several.
    // If the first Update sees 3.0 s, it passes the limits 1.1, 2.35 and 2.85 and closes in the
    // same call.
    if (m_Stage == Stage::ShowFunction) {
        if (elapsed < m_EffectDur + m_AnimDur) {
            V->UnlockNode->SetActive(true);
        } else {
            m_Stage = Stage::TrailEffect;
            V->UnlockNode->SetActive(false);
            V->UnlockFx->SetActive(false);
        }
    }
    if (m_Stage == Stage::TrailEffect) {
        const float trailStart = m_EffectDur + m_AnimDur;
        if (elapsed < trailStart + m_TrailDur) {
            // At 2.6 s elapsed this gives (2.6 - 2.35) / 0.5 = 0.5, halfway along the trail.
            const float progress = std::clamp((elapsed - trailStart) / m_TrailDur, 0.0f, 1.0f);
            V->TrailFx->SetActive(true);
            V->TrailFx->SetPosition(m_TrailStartPos + (m_TrailEndPos - m_TrailStartPos) * progress);
        } else {
            m_Stage = Stage::End;
            V->TrailFx->SetActive(false);
        }
    }
    if (m_Stage == Stage::End) {
        // Turned off so the closing block does not run again; Restart turns it back on when the
        // window is reused.
        UpdateEnable = false;
        if (const Ref<engine::EventSystem> events = engine::EventSystem::Current()) {
            events->HoldOffPresses(kLateTapSeconds);
        }
        OnCloseClickSelf();
    }
}

} // namespace Q7::ScriptGame::FunctionOpen
