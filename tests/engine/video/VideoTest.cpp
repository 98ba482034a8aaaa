/*
 * Plays a baked clip of a red and a blue frame, one second long at two frames a second, and checks
 * preparing, pausing, ending and a missing file.
 */
#include "engine/loop/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/video/VideoPlayer.h"
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

class VideoTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        Bake(R"(
bundle: builtin
folder: Videos
texture red: {size: 8, fill: "#ff0000"}
texture blue: {size: 8, fill: "#0000ff"}
VideoClip Intro: {Frames: [red, blue], FrameRate: 2}
)");
    }

    Ref<VideoPlayer> m_Player = Node::Create("Screen")->AddComponent<VideoPlayer>();
};

TEST_F(VideoTest, PlaysIntoOneTextureWhateverTheTimeScale)
{
    // With scaled time standing still, the clip can advance only by unscaled time.
    Time::SetTimeScale(0);
    m_Player->Url = "Videos/Intro";
    m_Player->PlayOnAwake = false;
    // Preparing finishes during a later step, so playback is started from the callback.
    m_Player->PrepareCompleted.Add([this] { m_Player->Play(); });
    m_Player->Prepare();
    EXPECT_FALSE(m_Player->IsPrepared());
    Step();
    const Ptr<Texture2D> texture = m_Player->GetTexture();
    EXPECT_EQ(m_Player->FrameCount(), 2);

    m_Player->Pause();
    // The pause must hold the red frame, since 0.6 seconds of playing would reach the blue one at
    // 0.5.
    Step(0.6f);
    EXPECT_EQ(texture->GetPixel(4, 4), Color32(Color::Red));
    m_Player->Play();
    Step(0.6f);
    // The texture was fetched before the frame changed, so blue here shows that frames are written
    // into the same object.
    EXPECT_EQ(texture->GetPixel(4, 4), Color32(Color::Blue));
    Step(5);
    EXPECT_FALSE(m_Player->IsPlaying());
    // The time stops at the clip's length, 2 frames / 2 per second = 1, despite the step of 5.
    EXPECT_EQ(m_Player->CurrentTime(), 1);
}

TEST_F(VideoTest, AMissingVideoIsAnErrorAndNeverPlays)
{
    test::ExpectError("Cannot open the video");
    m_Player->Url = "Videos/Nothing";
    m_Player->Play();
    Step();
    EXPECT_FALSE(m_Player->IsPlaying());
}

} // namespace
} // namespace engine
