#pragma once

#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

class Texture2D;
class VideoClip;

/// Plays a video into a texture, in unscaled time, and stops on its last frame. Main thread only.
class VideoPlayer : public Component
{
public:
    /// The name of a built-in `VideoClip`. It goes before `Clip`, and counts from the next `Prepare`.
    std::string Url;
    Ptr<VideoClip> Clip;
    bool PlayOnAwake = true;
    CallbackList<> PrepareCompleted;

    /// Stops, and opens the video in a later frame. One that does not exist is a logged error.
    void Prepare();
    bool IsPrepared() const { return m_Opened != nullptr; }

    /// Prepares first if need be.
    void Play();
    void Pause();
    /// Closes the video. The texture keeps its picture.
    void Stop();
    bool IsPlaying() const { return IsPrepared() && m_Mode == Mode::Playing; }
    bool IsPaused() const { return m_Mode == Mode::Paused; }

    // Until it is prepared these read as zero and ignore writes.

    double CurrentTime() const { return m_Time; }
    void SetTime(double seconds);
    int Frame() const;
    void SetFrame(int frame);
    int FrameCount() const;
    float FrameRate() const;

    /// One texture for all frames and videos. Empty until it was first prepared.
    const Ptr<Texture2D>& GetTexture() const { return m_Texture; }

protected:
    void Start() override;
    void OnDisable() override { Stop(); }

private:
    enum class Mode
    {
        Stopped,
        Playing,
        Paused,
    };

    void Update() override;
    void Open();
    void ShowFrame();

    Ptr<VideoClip> m_Opened;
    Ptr<Texture2D> m_Texture;
    Mode m_Mode = Mode::Stopped;
    bool m_Preparing = false;
    double m_Time = 0;
    int m_ShownFrame = -1;
};

} // namespace engine
