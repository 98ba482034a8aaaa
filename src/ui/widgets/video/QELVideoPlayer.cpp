/*
 * Drives an engine video player through opening, running and idle. `Play` starts the preparation,
 * whose completion starts playback; `Update` then notices that frames are playing, reports the
 * start, counts the time and looks for the end. The start and finish listeners run from `Begin`
 * and `Finish`, the pause listener straight from `Pause`.
 */
#include "ui/widgets/video/QELVideoPlayer.h"

#include "core/log/D.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace QEL::UI {

namespace {

/// A player's time may stop this many seconds short of the duration.
constexpr float kEndTolerance = 0.1f;

} // namespace

void QELVideoPlayer::Play(std::string url)
{
    m_CurTime = m_Duration = 0;
    m_State = State::Opening;
    m_VideoPlayer->Url = std::move(url);
    m_VideoPlayer->Prepare();
}

void QELVideoPlayer::Pause()
{
    if (m_VideoPlayer->IsPlaying()) {
        m_VideoPlayer->Pause();
        D::I().Log("OnPausePlay....");
        m_OnPause();
    }
}

void QELVideoPlayer::Resume()
{
    if (Paused()) {
        m_VideoPlayer->Play();
        D::I().Log("OnResumePlay....");
    }
}

void QELVideoPlayer::Stop()
{
    if (m_VideoPlayer->IsPlaying()) {
        Finish();
    }
}

bool QELVideoPlayer::Paused() const
{
    return m_VideoPlayer->IsPaused();
}

float QELVideoPlayer::GetAudioValue() const
{
    return m_AudioSource->Volume();
}

void QELVideoPlayer::SetAudioValue(float volume)
{
    m_AudioSource->SetVolume(volume);
}

void QELVideoPlayer::SetVideoTime(float seconds)
{
    if (m_VideoPlayer->IsPrepared()) {
        m_VideoPlayer->SetTime(seconds);
        // Read back from the player, so that the counted time goes on from where the player says
        // it is.
        m_CurTime = static_cast<float>(m_VideoPlayer->CurrentTime());
    }
}

void QELVideoPlayer::SetVideoTimeOffset(float seconds)
{
    SetVideoTime(std::max(static_cast<float>(m_VideoPlayer->CurrentTime()) + seconds, 0.0f));
}

void QELVideoPlayer::Awake()
{
    m_VideoPlayer = GetNode()->GetOrAddComponent<VideoPlayer>();
    m_VideoPlayer->PlayOnAwake = false;
    // Once for the component's life: a handler added on every `Play` would run once more for each earlier call.
    m_VideoPlayer->PrepareCompleted.Add(this, &QELVideoPlayer::OnPrepared);
    m_AudioSource = GetNode()->GetOrAddComponent<AudioSource>();
    m_AudioSource->PlayOnAwake = false;
    m_AudioSource->Pause();
}

void QELVideoPlayer::Update()
{
    // The start is reported only once the player says it is playing, not when it is asked to play.
    if (m_State == State::Opening && m_VideoPlayer->IsPlaying()) {
        Begin();
    }
    if (m_State != State::Running) {
        return;
    }
    // A video of 10 seconds ends at 9.9. The test does not ask whether the player is playing, so a
    // paused video that is moved to its end finishes too.
    if (m_VideoPlayer->CurrentTime() >= m_Duration - kEndTolerance) {
        m_VideoPlayer->SetFrame(m_VideoPlayer->FrameCount() - 1);
        Finish();
    } else if (m_VideoPlayer->IsPlaying()) {
        // Grows only while playing, so a pause holds the counted time still.
        m_CurTime += Time::DeltaTime();
    }
}

void QELVideoPlayer::OnPrepared()
{
    D::I().Log("Prepared....");
    m_VideoPlayer->Play();
}

void QELVideoPlayer::Begin()
{
    m_State = State::Running;
    // For example, 300 frames at 30 frames per second give 10 seconds.
    m_Duration = static_cast<float>(m_VideoPlayer->FrameCount()) / m_VideoPlayer->FrameRate();
    GetNode()->GetComponent<RawImage>()->SetTexture(m_VideoPlayer->GetTexture());
    D::I().Log("OnStartPlay....");
    m_OnStart();
}

void QELVideoPlayer::Finish()
{
    // Set before the listener runs, so that a `Play` called from the listener keeps its `Opening`
    // state.
    m_State = State::Idle;
    m_VideoPlayer->Stop();
    D::I().Log("OnFinishPlay....");
    m_OnFinish();
}

} // namespace QEL::UI
