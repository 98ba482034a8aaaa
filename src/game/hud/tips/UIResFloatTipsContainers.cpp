/*
 * Plays tips on a panel that is used again and again. StartFloatAnim loads the data and resets the
 * clock, RefreshAnimDisplay advances the clock and derives height and transparency from it, and
 * the completion callback hands the panel back. SpeedUpAnim and KillAnim change only the rate or
 * the times, so their effect shows at the next refresh.
 */
#include "game/hud/tips/UIResFloatTipsContainers.h"

#include "core/resource/DisplayKeyExtension.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "net/time/GameTime.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

const ResFloatTipsConfig& Config()
{
    return SingletonConfig<ResFloatTipsConfig>::OrDefaults();
}

} // namespace

void UIResFloatTipsBaseContainer::MoveToOutOfScree()
{
    if (const Ref<RectTransform> root = RootRectTransform()) {
        root->SetAnchoredPosition(m_OutOfScreenPos);
    }
}

void UIResFloatTipsNormalContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    m_RootRectTransform = Root()->GetComponent<RectTransform>();
}

void UIResFloatTipsNormalContainer::StartFloatAnim(const ResFloatTipsData& data, Completed onAnimCompletedCb)
{
    m_ResFloatTipsData = data;
    m_AnimFinishedCb = std::move(onAnimCompletedCb);
    // The panel may have played a tip before, so a raised speed and a spent clock must not carry
    // over.
    m_AnimSpeedRate = 1;
    m_PassedTime = 0;
    if (!m_RootView) {
        return;
    }
    m_RootView->QELTextTipsText->GetNode()->SetActive(!data.TipsStr.empty());
    m_RootView->QELTextTipsText->SetText(data.TipsStr);
    m_RootView->QELImageResIconImg->GetNode()->SetActive(data.IconDisplayKey.has_value());
    if (data.IconDisplayKey) {
        UIHelper::SetImage(m_RootView->QELImageResIconImg,
                           ToDisplayKeyAssetPath(*data.IconDisplayKey, DisplayKeyType::Icon));
    }
    // Tips float over the screen and must let taps through to what lies beneath.
    m_RootView->CanvasGroupRoot->SetInteractable(false);
    m_RootView->CanvasGroupRoot->BlocksRaycasts = false;
    // Puts the newest tip in front of its siblings.
    Root()->SetAsLastSibling();
}

void UIResFloatTipsNormalContainer::RefreshAnimDisplay(float dt)
{
    if (!m_RootView) {
        return;
    }
    const ResFloatTipsConfig& config = Config();
    // Before its time the tip is transparent and its clock stands still, so waiting uses up none
    // of its duration.
    if (GameTime::I().LocalTime() < m_ResFloatTipsData.StartTime) {
        m_RootView->CanvasGroupRoot->SetAlpha(0);
        return;
    }
    // Tested before the clock moves, so the final pose gets its own frame before the callback
    // gives the panel away.
    if (m_PassedTime >= config.AnimDuration) {
        if (m_AnimFinishedCb) {
            m_AnimFinishedCb(this);
        }
        return;
    }
    // At rate 2 a frame of 0.02 seconds counts as 0.04. The clamp keeps the progress within 0 to
    // 1.
    m_PassedTime = std::clamp(m_PassedTime + m_AnimSpeedRate * dt, 0.0f, config.AnimDuration);
    const float progress = config.AnimDuration > 0 ? m_PassedTime / config.AnimDuration : 1.0f;
    m_RootView->CanvasGroupRoot->SetAlpha(config.AnimAlphaCurve.Evaluate(progress));
    const Vector3& start = m_ResFloatTipsData.StartPos;
    m_RootRectTransform->SetAnchoredPosition(
        Vector2(start.x, start.y + config.AnimFloatMoveCurve.Evaluate(progress) * config.AnimDistance));
}

void UIResFloatTipsNormalContainer::SpeedUpAnim()
{
    m_AnimSpeedRate = Config().SpeedUpRate;
}

void UIResFloatTipsNormalContainer::KillAnim()
{
    // Also a tip that runs: the next frame reports it done, and the panel goes back to the cache.
    m_ResFloatTipsData.StartTime = 0;
    // A full clock sends the next refresh to the callback, and the zero start time keeps it from
    // waiting first.
    m_PassedTime = Config().AnimDuration;
}

} // namespace Q7::ScriptGame
