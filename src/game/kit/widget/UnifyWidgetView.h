#pragma once

#include "base/math/Vector2.h"
#include "engine/streams/Observable.h"
#include "game/kit/widget/UnifyWidgetTypes.h"
#include "ui/view/UIView.h"

#include <string>

namespace engine {
class CanvasGroup;
class ClipPlayer;
} // namespace engine

namespace Q7::ScriptGame {

/// The base of the widget views: binds the nodes of its template and plays the clips "Ui_Ani_BubbleStart",
/// "Ui_Ani_BubbleIdle" and "Ui_Ani_BubbleEnd" of the animation component on the view object, when it has them, as the
/// widget shows, idles and hides. Main thread only.
class UnifyWidgetView : public UIView, public IUnifyWidgetView, public IDeInit
{
public:
    enum class BubbleAnimState
    {
        None = 0,
        FadeIn = 1,
        Idle = 2,
        FadeOut = 3,
    };

    struct UnitfyWidgetDef
    {
        static constexpr const char* BubbleStart = "Ui_Ani_BubbleStart";
        static constexpr const char* BubbleIdle = "Ui_Ani_BubbleIdle";
        static constexpr const char* BubbleEnd = "Ui_Ani_BubbleEnd";
    };

    explicit UnifyWidgetView(std::string assetPath);

    std::string AssetPath() const override { return assetPath(); }
    void InjectGameObject(const Ref<engine::Node>& go) override;
    void SetJumpAnimState(JumpAnim jump) override;
    void SetActive(bool active) override;
    void DeInit() override;

    const Ref<engine::Node>& Go() const { return m_Go; }
    Ref<engine::ClipPlayer> CurAnimation() const { return m_Animation(); }
    BubbleAnimState AnimState() const { return m_AnimState; }

protected:
    virtual void OnInit() {}
    virtual void OnDeInit() {}
    virtual Ref<engine::ClipPlayer> m_Animation() const;
    Ref<engine::CanvasGroup> m_CanvasGroup();

    /// The view's per-frame step: one handler per view in the frame-update registry.
    void StartTick();
    void StopTick();

    Ref<engine::Node> m_Go;
    Vector2 IdleIntervalRange;
    float m_IdleTime = 0;
    float m_FadeInTime = 0;
    float m_FadeOutTime = 0;
    BubbleAnimState m_AnimState = BubbleAnimState::None;
    bool m_IsJumpFadeIn = false;
    bool m_IsJumpIdle = false;
    bool m_IsJumpFadeOut = false;

private:
    void Tick(float dt);
    void PlayIdleAnimation();
    void ResetPose();
    float RandomIdleInterval() const;

    Ref<engine::CanvasGroup> m_existCanvasGroup;
};

/// A view that a tap on one of its nodes can reach.
class IWidgetClick
{
public:
    virtual ~IWidgetClick() = default;
    /// None when the view has no node to tap.
    virtual const engine::Observable<>* OnClick() const = 0;
};

} // namespace Q7::ScriptGame
