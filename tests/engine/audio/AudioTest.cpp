/*
 * Loads a bank of synthesised sounds, posts events by name and judges the result by the loudness
 * of the mix or by whether a sound still counts as playing. All but the last test mix by hand and
 * need no device.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/host/SoundDevice.h"
#include "engine/scene/Node.h"
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

class AudioTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        Bake(R"(
SoundBank Bank:
  Sounds:
    click: {Notes: [660, 880], NoteLength: 0.1}
    hum: {Notes: 220, NoteLength: 2, Swell: true, Loop: true, Range: 10}
    rain: {Notes: 900, NoteLength: 2, Wave: Noise, Swell: true, Loop: true, Parameter: rain, Gain: [[0, 0], [100, 1]]}
    music: {Loop: true, State: mode, Cases: {day: {Notes: [440], Swell: true}}}
    step: {Switch: ground, Cases: {wet: {Notes: [300]}}}
template Logo:
  AudioSource: {Clip: {Notes: 440, NoteLength: 1}}
)");
        Audio::LoadBank(Load<SoundBank>("Bank"));
    }

    /// The peak of the mix once the gains have settled.
    float Loudness()
    {
        // A step of no length lets changes made just before take effect without moving the sounds
        // on.
        Step(0);
        std::vector<float> buffer(Mixer::kSampleRate / 25);
        // The first pass absorbs the gain's change; the second overwrites it, and only that one is
        // measured.
        Mixer::Main().Mix(buffer);
        Mixer::Main().Mix(buffer);
        return std::ranges::max(buffer);
    }
};

TEST_F(AudioTest, APostedEventIsHeardAndEndsOnTimeWithoutADevice)
{
    EXPECT_EQ(Loudness(), 0);
    bool ended = false;
    Audio::PostEvent("Play_click", {}, [&] { ended = true; });
    EXPECT_GT(Loudness(), 0.05f);
    EXPECT_EQ(Audio::PostedEvents().back().Name, "Play_click");

    Audio::Suspend();
    // The click lasts two notes of 0.1 seconds. A whole second while suspended must not use them
    // up, so 0.2 seconds after waking still end it.
    RunFor(1);
    EXPECT_FALSE(ended);
    EXPECT_EQ(Loudness(), 0);
    Audio::Wake();
    RunFor(0.2);
    EXPECT_TRUE(ended);
}

TEST_F(AudioTest, ALoopFadesWithDistanceAndEndsOnlyWithItsOwnEmitter)
{
    const Ref<Node> hut = Node::Create("Hut");
    Audio::SetListener(Node::Create("Ear"));
    Audio::PostEvent("Play_hum", hut);
    // A stop from another emitter leaves the hum alone. Three seconds outlast its note of 2, so
    // what is heard then is the loop.
    Audio::PostEvent("Stop_hum", Node::Create("Other"));
    RunFor(3);
    EXPECT_GT(Loudness(), 0.1f);
    // At 10, the hum's full range, it is silent but goes on playing.
    hut->SetPosition({10, 0, 0});
    EXPECT_EQ(Loudness(), 0);
    EXPECT_TRUE(Audio::IsPlaying("hum"));
    DestroyImmediate(hut);
    Step();
    EXPECT_FALSE(Audio::IsPlaying("hum"));
}

TEST_F(AudioTest, StatesSwitchesAndParametersSelectWhatIsHeard)
{
    Audio::PostEvent("Play_music");
    Audio::PostEvent("Play_rain");
    // Both are silent for different reasons: music has no case for an unset mode, and rain has a
    // gain of 0 while its parameter is 0.
    EXPECT_EQ(Loudness(), 0);
    Audio::SetState("mode", "day");
    EXPECT_GT(Loudness(), 0.05f);
    Audio::PostEvent("Stop_music");
    EXPECT_EQ(Loudness(), 0);
    Audio::SetParameter("rain", 100);
    EXPECT_GT(Loudness(), 0.05f);
    Audio::StopAll();

    const Ref<Node> worker = Node::Create("Worker");
    Audio::SetSwitch("ground", "wet", worker);
    // The switch was set for the worker alone, so a step without an emitter finds no case.
    Audio::PostEvent("Play_step");
    EXPECT_EQ(Loudness(), 0);
    Audio::PostEvent("Play_step", worker);
    EXPECT_GT(Loudness(), 0.05f);
}

TEST_F(AudioTest, AnUnknownEventIsOneWarningAndAStopOfOneNone)
{
    int warnings = 0;
    const LogListener listener([&](const LogMessage& message) { warnings += message.Level == LogLevel::Warning; });
    EXPECT_EQ(Audio::PostEvent("Play_nothing"), 0U);
    Audio::PostEvent("Play_nothing");
    Audio::PostEvent("Stop_elsewhere");
    // The repeated unknown name warns only once.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioTest, ASourceGoesOnFromWhereItWasPaused)
{
    const Ref<AudioSource> source = Spawn("Logo")->GetComponent<AudioSource>();
    RunFor(0.6);
    source->Pause();
    RunFor(2);
    // 0.6 of the one second was played before the pause, so 0.4 remain and the 0.5 below finish
    // it.
    source->Play();
    EXPECT_GT(Loudness(), 0.01f);
    RunFor(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, AnOpenDevicePullsTheMix)
{
    // Must be set before the device is created: SDL's dummy driver takes the mix without any sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const SoundDevice device;
    ASSERT_TRUE(device.IsOpen());
    Audio::PostEvent("Play_click");
    PumpUntil([] { return !Audio::IsPlaying("click"); });
}

} // namespace
} // namespace engine
