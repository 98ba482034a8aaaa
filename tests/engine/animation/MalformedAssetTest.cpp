/*
 * Bakes one faulty asset after another, covering animation, behaviour trees, sound, timelines,
 * particles and video, and checks that each is refused with a message that names the place and the
 * fault.
 */
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

using MalformedAssetTest = test::ContentTest;
using testing::HasSubstr;

TEST_F(MalformedAssetTest, TheBakerNamesFileLineAndFault)
{
    // Each pair holds a source and a part of the message it must cause. Each source has a single
    // fault, so that no other error can be reported in its place.
    const std::pair<std::string, std::string> cases[] = {
        {"AnimationClip A: {Curves: {Property: Scale, Keys: [[0, 1, 2]]}}", "a time and 3 value(s)"},
        {"AnimationClip A: {Curves: {Property: Alpha, Keys: [[1, 0], [0, 1]]}}", "in order of time"},
        {"AnimatorController A: {States: {Name: Idle, Transitions: {To: Run, ExitTime: 1}}}", "unknown state Run"},
        {"BehaviourTree A: {Root: {Wait: {Seconds: {Variable: Delay}}}}", "Delay is used but not declared"},
        {"BehaviourTree A: {Root: {Invert: [Wait, Wait]}}", "a decorator has one child"},
        {"BehaviourTree A: {Root: Dance}", "Dance"},
        {"SoundBank A: {Sounds: {click: {Notes: 440, Volume: 3}}}", "Volume must lie between"},
        {"Timeline A: {Tracks: {Track: {Clips: {Clip: {Start: -1}}}}}", "cannot be negative"},
        {"template A: {ParticleSystem: {Life: 0}}", "must be positive"},
        {"VideoClip A: {FrameRate: 24}", "needs Frames"},
    };
    for (const auto& [yaml, fault] : cases) {
        // The leading newline moves the asset to the second line, which proves that the reported
        // line is counted and not fixed at 1.
        const auto bake = [this, source = "\n" + yaml] { Bake(source); };
        EXPECT_THAT(bake,
                    testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("test.yaml:2"), HasSubstr(fault))));
    }
}

} // namespace
} // namespace engine
