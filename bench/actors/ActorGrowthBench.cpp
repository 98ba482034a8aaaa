/*
 * Times a frame of a thousand animated figures against one of a hundred, to show how the cost
 * grows with their number. One set of hand-made animation data and one quad serve all the figures
 * of a run. `RunFigures` sets up the actor manager, a camera and the figures, steps the frame loop
 * until the start-up work is over, times further steps, and then takes everything down so that the
 * next run begins anew.
 */
#include "actors/actor/ActorMgr.h"
#include "actors/actor/QELActor.h"
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/BakedAnimationData.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/scene/Node.h"
#include "support/Ratio.h"

#include <vector>

namespace Q7::ScriptCore {
namespace {

// `boneStart` is the index of the clip's first sample in bone arrays that hold the clips end to
// end; all three offsets share it here.
AnimationInfo Clip(const char* name, float length, int frames, int boneStart)
{
    AnimationInfo clip;
    clip.clipName = name;
    clip.lengthInSeconds = length;
    clip.totalFrames = frames;
    clip.loop = true;
    clip.cpuDrivenAnimStartOffset = boneStart;
    clip.skinAnimStartOffset = clip.rigidAnimStartOffset = boneStart;
    return clip;
}

/// Idles and runs, strikes on every stride, and has one bone posed on the CPU.
Ptr<BakedAnimationData> FigureData()
{
    const auto data = New<BakedAnimationData>();
    data->useAnimationBlending = true;
    // Idle takes samples 0 to 30 and run takes 31 to 46, so run's start must equal idle's frame
    // count. Both have 30 frames a second: 30 steps in 1 s, 15 steps in 0.5 s.
    data->animationInfo = {Clip("idle", 1, 31, 0), Clip("run", 0.5f, 16, 31)};
    AnimationParameterInfo speed;
    speed.name = "Speed";
    speed.nameHash = NameHash("Speed").Value;
    data->parameterInfo = {speed};
    AnimationStateInfo idle{"Idle", 0};
    AnimationTransitionInfo toRun{"Idle", "Run", {{3, "Speed", 0.5f}}};
    idle.transitions = {toRun};
    AnimationStateInfo run{"Run", 1};
    run.events = {{"skillhit", "", 0, 7, 0.25f}};
    data->animationStateInfo = {idle, run};
    data->cpuDrivenCustomBoneNames = {"Hand"};
    // One sample for each frame of both clips, 47 in all. A change to a clip's frame count must be
    // made here too, or its offsets point at the wrong samples.
    for (int sample = 0; sample < 31 + 16; ++sample) {
        data->cpuDrivenCustomBoneTranslations.emplace_back(0.3f, 1, 0.01f * static_cast<float>(sample));
        data->cpuDrivenCustomBoneRotations.push_back(Quaternion::Euler(0, 0, static_cast<float>(sample)));
        data->cpuDrivenCustomBoneScalings.push_back(Vector3::One);
    }
    return data;
}

/// One frame of the timed loop, apart so that a profiler can count it alone.
[[gnu::noinline]] void SteadyFrame()
{
    engine::FrameLoop::Step(1.0f / 60);
}

/// A frame of that many running figures, all in view of one camera.
void RunFigures(benchmark::State& state, int count)
{
    ActorMgr::Init({});
    const Ref<engine::Node> camera = engine::Node::Create("Camera");
    camera->AddComponent<engine::Camera>();
    camera->SetPosition({0, 0, -60});
    const Ptr<BakedAnimationData> data = FigureData();
    const Ptr<engine::Mesh> mesh = engine::MakeQuad();
    std::vector<Ptr<QELActor>> actors;
    for (int i = 0; i < count; ++i) {
        const Ref<engine::Node> figure = engine::Node::Create("Figure");
        // The figure stays inactive until its body, its bone node and its animation data are in
        // place; the actor is made from it only after it is switched on.
        figure->SetActive(false);
        // Rows of 40, centred on the camera's axis: figure 0 stands at (-20, -12) and figure 999
        // at (19, 12).
        figure->SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12, 0});
        const Ref<engine::Node> body = engine::Node::Create("Body", figure);
        body->AddComponent<engine::MeshRenderer>()->SetSharedMesh(mesh);
        body->AddComponent<RendererTag>();
        // Bears the name that `FigureData` lists as the bone posed on the CPU, so the two must
        // change together.
        engine::Node::Create("Hand", figure);
        figure->AddComponent<AnimatorWrapper>()->useCustomAnimator = true;
        figure->GetComponent<AnimatorWrapper>()->SetAnimationData(data);
        figure->SetActive(true);
        const Ptr<QELActor> actor = ActorMgr::CreateActor(figure);
        actor->SetAnimation("Run", SpeedControlType::Constant, 0);
        actors.push_back(actor);
    }
    // The first frames start the components and fill the renderers' values; the timed ones come after.
    for (int frame = 0; frame < 30; ++frame) {
        engine::FrameLoop::Step(frame == 0 ? 0.02f : 1.0f / 60);
    }
    for (auto _ : state) {
        SteadyFrame();
    }
    // The references held here go first, so that this list keeps no actor alive when the manager
    // destroys them.
    actors.clear();
    ActorMgr::DestroyActors();
    ActorMgr::DeInit();
    engine::FrameLoop::Shutdown();
}

void ThousandFigures(benchmark::State& state)
{
    RunFigures(state, 1000);
}

void HundredFigures(benchmark::State& state)
{
    RunFigures(state, 100);
}

// Ten times the figures: a cost in step with their number gives about 10, below the 12 given here.
const bench::Ratio kActorGrowth("actor_growth", ThousandFigures, HundredFigures, 12);

} // namespace
} // namespace Q7::ScriptCore
