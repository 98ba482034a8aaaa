/*
 * Gives timeline clips their effect in the game: speech bubbles, camera shakes and sounds. Each
 * clip asset is a template whose CreateBehaviour copies its settings into a new behaviour, and the
 * timeline then drives that behaviour through OnPlay, OnPause and OnGraphStop. Bubbles go out as
 * events, while shakes and sounds call their systems directly. A separate component sets a
 * character's height from the city's boards on each update.
 */
#include "game/guide/timeline/GuideTimelineClips.h"

#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Node.h"
#include "engine/timeline/Director.h"
#include "game/city/building/FloatPhysics.h"
#include "game/kit/utils/LRandom.h"
#include "game/workers/bubble/WorkerDialogBubbleSystem.h"
#include "script/camera/CameraMgr.h"

#include <cstdlib>

namespace Q7::ScriptGame::Guide {

using engine::ClipContext;
using engine::Director;
using QEL::EventMgr;
using QEL::GameAudio;

// ---- Bubble dialog

Ptr<engine::ClipBehaviour> BubbleDialogClip::CreateBehaviour(Director& /*director*/) const
{
    auto behaviour = New<BubbleDialogBehaviour>();
    behaviour->ContentKeys = m_ContentKeys;
    behaviour->WidgetCategory = m_WidgetCategory;
    return behaviour;
}

void BubbleDialogBehaviour::OnPlay(const ClipContext& context)
{
    m_Binding = context.Binding.As<engine::Node>();
    StartDialog();
}

void BubbleDialogBehaviour::OnPause(const ClipContext& /*context*/)
{
    EndDialog();
}

void BubbleDialogBehaviour::OnGraphStop(const ClipContext& /*context*/)
{
    EndDialog();
}

void BubbleDialogBehaviour::StartDialog()
{
    // The flag lets one start through until EndDialog clears it, so a repeated OnPlay does not
    // open a second bubble. A clip without keys sends no start and therefore no end either.
    if (m_BehaviourPlayed || ContentKeys.empty()) {
        return;
    }
    m_BehaviourPlayed = true;
    // The end event repeats this id, which lets a listener match it to its start.
    m_DialogId = std::llabs(LRandom::GetRandomL());
    Worker::TEventBubbleDialogStart event{.DialogId = m_DialogId, .Binding = m_Binding, .Category = WidgetCategory};
    for (const std::string& key : ContentKeys) {
        event.Contents.push_back(QEL::LocalizationMgr::Get(key));
    }
    EventMgr::I().FireEvent(this, event);
}

void BubbleDialogBehaviour::EndDialog()
{
    // Both OnPause and OnGraphStop lead here, and a clip can get the two in a row; only the first
    // call after a start sends the end event.
    if (!m_BehaviourPlayed) {
        return;
    }
    EventMgr::I().FireEvent(this, Worker::TEventBubbleDialogEnd{.DialogId = m_DialogId, .Binding = m_Binding});
    m_DialogId = 0;
    m_BehaviourPlayed = false;
    m_Binding = nullptr;
}

// ---- Camera shake

Ptr<engine::ClipBehaviour> CameraShakeAsset::CreateBehaviour(Director& /*director*/) const
{
    auto behaviour = New<CameraShakePlayable>();
    if (m_CurveShape == CurveShape::Custom) {
        behaviour->m_AnimCurve = m_CustomCurve;
    } else if (const std::optional<base::Curve> curve = ShakeScheme::AllocBuildinCurve(m_CurveShape)) {
        behaviour->m_AnimCurve = *curve;
    }
    behaviour->m_ShakeVec = m_ShakeVec;
    return behaviour;
}

void CameraShakePlayable::OnPlay(const ClipContext& context)
{
    // The clip's whole length is handed over at the start; this behaviour does nothing at the
    // clip's end to stop the shake.
    CameraMgr::I().LaunchShake(static_cast<float>(context.Duration), m_AnimCurve, m_ShakeVec);
}

// ---- Sounds

Ptr<engine::ClipBehaviour> GameAudioClip::CreateBehaviour(Director& director) const
{
    auto behaviour = New<GameAudioClipBehaviour>();
    behaviour->m_AudioStartEvent = m_AudioStartEvent;
    behaviour->m_AudioStopEvent = m_AudioStopEvent;
    // The asset stores a name, which only a director can turn into a node, so it is resolved here,
    // once for each behaviour.
    behaviour->m_BindObject = director.Resolve(m_BindObject);
    return behaviour;
}

void GameAudioClipBehaviour::OnPlay(const ClipContext& /*context*/)
{
    if (!m_AudioStartEvent.empty()) {
        GameAudio::PlayEvent(m_AudioStartEvent, m_BindObject);
    }
}

void GameAudioClipBehaviour::OnPause(const ClipContext& /*context*/)
{
    Stop();
}

void GameAudioClipBehaviour::OnGraphStop(const ClipContext& /*context*/)
{
    Stop();
}

void GameAudioClipBehaviour::Stop() const
{
    // An empty stop event leaves the sound to end by itself. No flag guards this, so OnPause
    // followed by OnGraphStop asks for the stop twice.
    if (!m_AudioStopEvent.empty()) {
        GameAudio::StopEvent(m_AudioStopEvent, m_BindObject);
    }
}

Ptr<engine::ClipBehaviour> GamePlayAudioAction::CreateBehaviour(Director& director) const
{
    auto behaviour = New<GamePlayAudioActionBehaviour>();
    behaviour->m_AudioEvent = m_AudioEvent;
    behaviour->m_BindObject = director.Resolve(m_BindObject);
    return behaviour;
}

void GamePlayAudioActionBehaviour::OnPlay(const ClipContext& /*context*/)
{
    if (!m_AudioEvent.empty()) {
        GameAudio::PlayEvent(m_AudioEvent, m_BindObject);
    }
}

// ---- Height

void WorkerSyncHeight::Update()
{
    const base::Vector3 world = GetNode()->Position();
    // The local x and z are reset to zero, so the parent has to carry the character across the
    // city while this node supplies only the height.
    GetNode()->SetLocalPosition({0, City::FloatPhysics::I().GetBoardHeight(world.x, world.z), 0});
}

} // namespace Q7::ScriptGame::Guide
