/*
 * Shows a clip's pictures one after another through a single texture. Prepare and Play only raise
 * a flag; a later Update opens the clip, and the updates after it move the clock by unscaled time.
 * Playback and seeking both go through SetTime, which clamps the time and lets ShowFrame copy a
 * picture when the frame number has changed.
 */
#include "engine/video/VideoPlayer.h"

#include "base/log/Log.h"
#include "engine/assets/Resources.h"
#include "engine/loop/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"

#include <algorithm>
#include <utility>

namespace engine {

void VideoPlayer::Prepare()
{
    Stop();
    m_Preparing = true;
}

void VideoPlayer::Play()
{
    m_Preparing = !IsPrepared();
    m_Mode = Mode::Playing;
}

void VideoPlayer::Pause()
{
    if (m_Mode == Mode::Playing) {
        m_Mode = Mode::Paused;
    }
}

void VideoPlayer::Stop()
{
    m_Opened = nullptr;
    m_Mode = Mode::Stopped;
    m_Preparing = false;
    m_Time = 0;
    m_ShownFrame = -1;
}

void VideoPlayer::SetTime(double seconds)
{
    if (IsPrepared()) {
        m_Time = Clamp(seconds, 0.0, m_Opened->Length());
        ShowFrame();
    }
}

int VideoPlayer::Frame() const
{
    // The time may equal the full length: 24 frames at 12 per second end at 2.0, which gives 24
    // and is held at 23.
    return IsPrepared() ? std::min(ToInt(m_Time * FrameRate()), FrameCount() - 1) : 0;
}

void VideoPlayer::SetFrame(int frame)
{
    // The middle of the frame, so that rounding cannot land on the one before.
    SetTime((frame + 0.5) / FrameRate());
}

int VideoPlayer::FrameCount() const
{
    return IsPrepared() ? static_cast<int>(m_Opened->Frames.size()) : 0;
}

float VideoPlayer::FrameRate() const
{
    return IsPrepared() ? m_Opened->FrameRate : 0.0f;
}

void VideoPlayer::Start()
{
    if (PlayOnAwake && (Clip || !Url.empty())) {
        Play();
    }
}

void VideoPlayer::Update()
{
    // The flag is cleared before opening, so that a Prepare called by a PrepareCompleted listener
    // is not lost.
    if (std::exchange(m_Preparing, false)) {
        Open();
    } else if (IsPlaying()) {
        SetTime(m_Time + Time::UnscaledDeltaTime());
        if (m_Time >= m_Opened->Length()) {
            // Only the mode changes, so the clip stays open on its last picture.
            m_Mode = Mode::Stopped;
        }
    }
}

void VideoPlayer::Open()
{
    const Ptr<VideoClip> clip = Url.empty() ? Clip : Resources::Load<VideoClip>(Url);
    // The rate is tested by negation so that NaN is refused too.
    if (!clip || clip->Frames.empty() || !(clip->FrameRate > 0)) {
        LogError("Cannot open the video \"" + Url + "\"");
        Stop();
        return;
    }
    m_Opened = clip;
    // Shown before the callback, so that listeners find the first picture in the texture.
    ShowFrame();
    PrepareCompleted.Invoke();
}

void VideoPlayer::ShowFrame()
{
    // Stop resets the shown frame to -1, which no frame number equals, so the first call after
    // opening copies its picture.
    if (std::exchange(m_ShownFrame, Frame()) == Frame()) {
        return;
    }
    const Texture2D& picture = *m_Opened->Frames.at(Frame());
    if (!m_Texture) {
        m_Texture = New<Texture2D>();
    }
    m_Texture->Resize(picture.Width(), picture.Height());
    if (picture.PixelFormat() != m_Texture->PixelFormat()) {
        throw std::invalid_argument("the frames of a video must be RGBA pictures");
    }
    std::ranges::copy(picture.Bytes(), m_Texture->EditBytes().begin());
}

} // namespace engine
