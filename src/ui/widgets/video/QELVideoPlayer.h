#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class AudioSource;
class VideoPlayer;
} // namespace engine

namespace QEL::UI {

/// Plays a video into the raw image of its node, and tells when it starts, pauses and ends. Main thread only.
class QELVideoPlayer : public Component
{
public:
    /// Starts over with a video, in any state. It plays once it has been opened.
    void Play(std::string url);
    void Pause();
    void Resume();
    /// Only while it plays. That counts as its end.
    void Stop();
    bool Paused() const;

    float GetAudioValue() const;
    void SetAudioValue(float volume);

    /// Counted in game time.
    float GetVideoTime() const { return m_CurTime; }
    /// 0 until it has started.
    float GetVideoDuration() const { return m_Duration; }
    /// These do nothing until the video is open.
    void SetVideoTime(float seconds);
    void SetVideoTimeOffset(float seconds);

    void SetOnStartListener(Action<> listener) { m_OnStart = std::move(listener); }
    void SetOnPauseListener(Action<> listener) { m_OnPause = std::move(listener); }
    void SetOnFinishListener(Action<> listener) { m_OnFinish = std::move(listener); }

protected:
    void Awake() override;

private:
    enum class State
    {
        Idle,
        Opening,
        Running,
    };

    void Update() override;
    void OnPrepared();
    void Begin();
    void Finish();

    Ref<VideoPlayer> m_VideoPlayer;
    Ref<AudioSource> m_AudioSource;
    State m_State = State::Idle;
    float m_CurTime = 0;
    float m_Duration = 0;
    Action<> m_OnStart;
    Action<> m_OnPause;
    Action<> m_OnFinish;
};

} // namespace QEL::UI
