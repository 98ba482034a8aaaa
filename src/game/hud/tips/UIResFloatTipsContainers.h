#pragma once

#include "base/object/Callback.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "game/Fwd.h"
#include "game/hud/tips/ResFloatTipsTypes.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

/// A panel that plays one floating tip at a time; idle, it waits off the screen. Main thread only.
class UIResFloatTipsBaseContainer : public UIContainer
{
public:
    using Completed = Action<const Ptr<UIResFloatTipsBaseContainer>&>;

    virtual void StartFloatAnim(const ResFloatTipsData& data, Completed onAnimCompletedCb) = 0;
    virtual void RefreshAnimDisplay(float dt) = 0;
    virtual void SpeedUpAnim() = 0;
    /// Ends the tip: the next frame reports it done.
    virtual void KillAnim() = 0;
    void MoveToOutOfScree();

    virtual Ref<engine::RectTransform> RootRectTransform() const = 0;
    const ResFloatTipsData& FloatTipsData() const { return m_ResFloatTipsData; }

protected:
    static constexpr Vector2 m_OutOfScreenPos{10000, 10000};

    ResFloatTipsData m_ResFloatTipsData;
};

struct UIResFloatTipsNormalContainerView : UIView
{
    UIResFloatTipsNormalContainerView() : UIView("Common/Control/PrefabWnd/UIResFloatTipsNormalContainer") {}

    UIBind<CanvasGroup> CanvasGroupRoot{this, ""};
    UIBind<QELImage> QELImageResIconImg{this, "ResIcon"};
    UIBind<QELText> QELTextTipsText{this, "TipsText"};
};

/// Rises and fades by the curves of `ResFloatTipsConfig`, and stays invisible until the tip's start time.
class UIResFloatTipsNormalContainer final : public UIResFloatTipsBaseContainer
{
public:
    Ptr<UIView> CreateView() const override { return New<UIResFloatTipsNormalContainerView>(); }

    void StartFloatAnim(const ResFloatTipsData& data, Completed onAnimCompletedCb) override;
    void RefreshAnimDisplay(float dt) override;
    void SpeedUpAnim() override;
    void KillAnim() override;
    Ref<engine::RectTransform> RootRectTransform() const override { return m_RootRectTransform; }

    float SpeedRate() const { return m_AnimSpeedRate; }
    float PassedTime() const { return m_PassedTime; }
    const Ptr<UIResFloatTipsNormalContainerView>& View() const { return m_RootView; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;

private:
    void OnViewChanged() override { m_RootView = m_View.As<UIResFloatTipsNormalContainerView>(); }

    Ref<engine::RectTransform> m_RootRectTransform;
    Completed m_AnimFinishedCb;
    Ptr<UIResFloatTipsNormalContainerView> m_RootView;
    float m_AnimSpeedRate = 1;
    float m_PassedTime = 0;
};

} // namespace Q7::ScriptGame
