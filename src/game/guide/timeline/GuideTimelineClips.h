#pragma once

#include "base/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/timeline/TimelineAsset.h"
#include "game/Fwd.h"
#include "game/kit/widget/UnifyWidgetTypes.h"
#include "script/camera/ShakeScheme.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Guide {

/// A line over the character that the track is bound to; the worker chatter shows one of the lines.
class BubbleDialogClip final : public engine::TimelineClip
{
public:
    std::vector<std::string> m_ContentKeys;
    WidgetCategory m_WidgetCategory = WidgetCategory::City;

    Ptr<engine::ClipBehaviour> CreateBehaviour(engine::Director& director) const override;
};

class BubbleDialogBehaviour final : public engine::ClipBehaviour
{
public:
    void OnPlay(const engine::ClipContext& context) override;
    void OnPause(const engine::ClipContext& context) override;
    void OnGraphStop(const engine::ClipContext& context) override;

    void StartDialog();
    void EndDialog();

    std::vector<std::string> ContentKeys;
    ScriptGame::WidgetCategory WidgetCategory = ScriptGame::WidgetCategory::City;
    int64_t DialogId() const { return m_DialogId; }

private:
    Ref<engine::Node> m_Binding;
    bool m_BehaviourPlayed = false;
    int64_t m_DialogId = 0;
};

class BubbleDialogTrack final : public engine::TimelineTrack
{};

/// Shakes the camera for as long as the clip lasts.
class CameraShakeAsset final : public engine::TimelineClip
{
public:
    CurveShape m_CurveShape = CurveShape::Custom;
    /// Starts as the built-in explosion, so that a clip of the default custom shape without a curve still shakes.
    base::Curve m_CustomCurve = *ShakeScheme::GetBuildinCurve(CurveShape::Explosion);
    base::Vector3 m_ShakeVec = base::Vector3::One;

    Ptr<engine::ClipBehaviour> CreateBehaviour(engine::Director& director) const override;
};

class CameraShakePlayable final : public engine::ClipBehaviour
{
public:
    void OnPlay(const engine::ClipContext& context) override;

    base::Curve m_AnimCurve;
    base::Vector3 m_ShakeVec;
};

/// A sound from the clip's start; the stop event, if any, ends it when the clip ends.
class GameAudioClip final : public engine::TimelineClip
{
public:
    std::string m_AudioStartEvent;
    std::string m_AudioStopEvent;
    /// The node that the sound comes from, as the director resolves it.
    std::string m_BindObject;

    Ptr<engine::ClipBehaviour> CreateBehaviour(engine::Director& director) const override;
};

class GameAudioClipBehaviour final : public engine::ClipBehaviour
{
public:
    void OnPlay(const engine::ClipContext& context) override;
    void OnPause(const engine::ClipContext& context) override;
    void OnGraphStop(const engine::ClipContext& context) override;

    std::string m_AudioStartEvent;
    std::string m_AudioStopEvent;
    Ref<engine::Node> m_BindObject;

private:
    void Stop() const;
};

/// A sound that is only started.
class GamePlayAudioAction final : public engine::TimelineClip
{
public:
    GamePlayAudioAction() { Duration = 0.25; }
    std::string m_AudioEvent;
    std::string m_BindObject;

    Ptr<engine::ClipBehaviour> CreateBehaviour(engine::Director& director) const override;
};

class GamePlayAudioActionBehaviour final : public engine::ClipBehaviour
{
public:
    void OnPlay(const engine::ClipContext& context) override;

    std::string m_AudioEvent;
    Ref<engine::Node> m_BindObject;
};

class GameAudioTrack final : public engine::TimelineTrack
{};

/// Keeps a timeline's character on the boards of the floating city.
class WorkerSyncHeight final : public engine::Component
{
protected:
    void Update() override;
};

} // namespace Q7::ScriptGame::Guide
