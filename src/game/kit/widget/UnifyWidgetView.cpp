/*
 * Takes a widget's view through fade-in, idle and fade-out with up to three clips. SetActive picks
 * the clip and sets a state with its countdown; the per-frame tick runs that countdown and moves
 * on when it ends, switching the node off after a fade-out. A view without the animation component
 * is just switched on and off. InjectGameObject must come first, since SetActive does nothing
 * without a node.
 */
#include "game/kit/widget/UnifyWidgetView.h"

#include "base/random/RandomGenerator.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "game/kit/widget/UnifyWidgetConfig.h"

#include <algorithm>

namespace Q7::ScriptGame {

namespace {

// Read once, when the view is built; without a config the wait lies between 5 and 7.
Vector2 ConfiguredIdleInterval()
{
    const Ptr<UnifyWidgetConfig> config = SingletonConfig<UnifyWidgetConfig>::I();
    return config ? config->BubbleIdleInterval : Vector2(5, 7);
}

} // namespace

void UnifyWidgetConfig::RegisterType()
{
    Reflect<UnifyWidgetConfig, Asset>("UnifyWidgetConfig")
        .Field("BubbleIdleInterval", &UnifyWidgetConfig::BubbleIdleInterval);
}

UnifyWidgetView::UnifyWidgetView(std::string assetPath)
    : UIView(std::move(assetPath)), IdleIntervalRange(ConfiguredIdleInterval())
{}

void UnifyWidgetView::InjectGameObject(const Ref<Node>& go)
{
    BindGameObject(go);
    OnInit();
    m_Go = go;
}

// The tick handler points at this view, so it must go before the view does. OnDeInit still finds
// m_Go set.
void UnifyWidgetView::DeInit()
{
    if (m_AnimState != BubbleAnimState::None) {
        StopTick();
    }
    OnDeInit();
    m_Go = nullptr;
}

Ref<ClipPlayer> UnifyWidgetView::m_Animation() const
{
    return m_Go ? m_Go->GetComponent<ClipPlayer>() : Ref<ClipPlayer>();
}

// A group once found is kept; while none is found, each call searches again.
Ref<CanvasGroup> UnifyWidgetView::m_CanvasGroup()
{
    if (!m_existCanvasGroup && m_Go) {
        m_existCanvasGroup = m_Go->GetComponentInChildren<CanvasGroup>(true);
    }
    return m_existCanvasGroup;
}

void UnifyWidgetView::SetJumpAnimState(JumpAnim jump)
{
    m_IsJumpFadeIn = jump && jump->x == 1;
    m_IsJumpIdle = jump && jump->y == 1;
    m_IsJumpFadeOut = jump && jump->z == 1;
}

void UnifyWidgetView::StartTick()
{
    FrameUpdateRegistry::I().RegisterUpdate(this, &UnifyWidgetView::Tick);
}

void UnifyWidgetView::StopTick()
{
    FrameUpdateRegistry::I().UnregisterUpdate(this);
}

float UnifyWidgetView::RandomIdleInterval() const
{
    // A stream of its own: how often a bubble bobs must not move what the world's chance decides, such as where the
    // workers stroll, whenever a bubble more or less is shown.
    static base::RandomGenerator looks(0x5eedb0bULL);
    return looks.Range(IdleIntervalRange.x, IdleIntervalRange.y);
}

void UnifyWidgetView::ResetPose()
{
    m_Go->SetLocalRotation(Quaternion::Identity);
    if (const Ref<CanvasGroup> group = m_CanvasGroup()) {
        group->SetAlpha(1);
        group->GetNode()->SetLocalScale(Vector3::One);
    }
}

void UnifyWidgetView::SetActive(bool active)
{
    if (!m_Go) {
        return;
    }
    const Ref<ClipPlayer> animation = m_Animation();
    if (active) {
        m_Go->SetActive(true);
        if (!animation) {
            return;
        }
        // Showing again during a fade-out must cancel its countdown, or the tick would still hide
        // the node. On a first show no handler is registered yet, so StopTick has to cope with
        // that.
        if (m_AnimState != BubbleAnimState::FadeIn) {
            m_IdleTime = m_FadeInTime = m_FadeOutTime = 0;
            m_AnimState = BubbleAnimState::FadeIn;
            animation->Stop();
            StopTick();
        }
        if (ClipState* start = animation->GetState(UnitfyWidgetDef::BubbleStart); start && !m_IsJumpFadeIn) {
            m_FadeInTime = start->Length();
            m_AnimState = BubbleAnimState::FadeIn;
            StartTick();
            start->Wrap = WrapMode::Once;
            animation->Play(UnitfyWidgetDef::BubbleStart);
            return;
        }
        // With no start clip to play, the rotation, alpha and scale that an earlier clip may have
        // left are put back by hand.
        ResetPose();
        if (animation->GetState(UnitfyWidgetDef::BubbleIdle) && !m_IsJumpIdle) {
            m_IdleTime = RandomIdleInterval();
            m_AnimState = BubbleAnimState::Idle;
            StartTick();
        }
        return;
    }

    if (!animation) {
        m_Go->SetActive(false);
        return;
    }
    ClipState* end = animation->GetState(UnitfyWidgetDef::BubbleEnd);
    if (!end || m_IsJumpFadeOut) {
        if (m_AnimState != BubbleAnimState::None) {
            StopTick();
        }
        m_AnimState = BubbleAnimState::None;
        m_Go->SetActive(false);
        return;
    }
    end->Wrap = WrapMode::Once;
    animation->CrossFade(UnitfyWidgetDef::BubbleEnd);
    // The node stays active while the clip plays; the tick switches it off when this runs out.
    m_FadeOutTime = end->Length();
    m_AnimState = BubbleAnimState::FadeOut;
    // A show without a start or idle clip runs no tick, and the fade-out needs one to end.
    StartTick();
}

// Each countdown is tested above zero first, so its end fires once. A fade-in of 0.3 with steps of
// 0.2 goes to 0.1, then to -0.1 and turns to idle; the overshoot is not carried on.
void UnifyWidgetView::Tick(float dt)
{
    switch (m_AnimState) {
    case BubbleAnimState::FadeOut:
        if (m_FadeOutTime > 0) {
            m_FadeOutTime -= dt;
            if (m_FadeOutTime <= 0) {
                StopTick();
                m_AnimState = BubbleAnimState::None;
                m_Go->SetActive(false);
            }
        }
        break;
    case BubbleAnimState::Idle:
        if (m_IdleTime > 0) {
            m_IdleTime -= dt;
            if (m_IdleTime <= 0) {
                PlayIdleAnimation();
            }
        }
        break;
    case BubbleAnimState::FadeIn:
        if (m_FadeInTime > 0) {
            m_FadeInTime -= dt;
            if (m_FadeInTime <= 0) {
                m_IdleTime = RandomIdleInterval();
                m_AnimState = BubbleAnimState::Idle;
            }
        }
        break;
    case BubbleAnimState::None:
        break;
    }
}

void UnifyWidgetView::PlayIdleAnimation()
{
    const Ref<ClipPlayer> animation = m_Animation();
    ClipState* idle = animation ? animation->GetState(UnitfyWidgetDef::BubbleIdle) : nullptr;
    // m_IdleTime stays at or below zero here, so the idle branch of the tick does nothing from
    // then on.
    if (!idle) {
        return;
    }
    // The wait starts together with the clip, so the clip's length is added: a length of 1 and a
    // draw of 6 give 7 until the next one.
    m_IdleTime = idle->Length() + RandomIdleInterval();
    idle->Wrap = WrapMode::Once;
    animation->CrossFade(UnitfyWidgetDef::BubbleIdle);
}

} // namespace Q7::ScriptGame
