#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/Ratio.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kCount = 10'000;

struct Counter : Component
{
    void Update() override { ++Count; }
    int Count = 0;
};

struct IUpdatable
{
    virtual ~IUpdatable() = default;
    virtual void Update() = 0;
};

struct PlainCounter : IUpdatable
{
    void Update() override { ++Count; }
    int Count = 0;
};

void StepFrame(benchmark::State& state)
{
    std::vector<Ref<Counter>> counters;
    for (int i = 0; i < kCount; ++i) {
        counters.push_back(Node::Create("counter")->AddComponent<Counter>());
    }
    FrameLoop::Step(0.02f);
    const int before = counters.front()->Count;
    for (auto _ : state) {
        FrameLoop::Step(1.0f / 60);
    }
    // A component that a frame left out would make the frame cheaper.
    if (!std::ranges::all_of(counters, [&](const Ref<Counter>& counter) {
            return counter->Count - before == static_cast<int>(state.iterations());
        })) {
        state.SkipWithError("a frame left out a component");
    }
    counters.clear();
    FrameLoop::Shutdown();
}

void CallVirtuals(benchmark::State& state)
{
    std::vector<std::unique_ptr<IUpdatable>> counters;
    for (int i = 0; i < kCount; ++i) {
        counters.push_back(std::make_unique<PlainCounter>());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(counters.data());
        for (const auto& counter : counters) {
            counter->Update();
        }
    }
    if (!std::ranges::all_of(counters, [&](const std::unique_ptr<IUpdatable>& counter) {
            return static_cast<const PlainCounter&>(*counter).Count == static_cast<int>(state.iterations());
        })) {
        state.SkipWithError("a call was left out");
    }
}

/// Unloads a scene of many roots, each with a component whose hooks run as the scene goes. No ratio: a profiler runs
/// it by its filter, `--benchmark_filter=UnloadScene`, to count the instructions of a teardown; twice the roots should
/// cost twice as much.
void UnloadScene(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const Ref<Scene> scene = SceneManager::CreateScene("teardown");
        SceneManager::SetActiveScene(scene);
        std::vector<Ref<Counter>> counters;
        for (int i = 0; i < state.range(0); ++i) {
            counters.push_back(Node::Create("root")->AddComponent<Counter>());
        }
        state.ResumeTiming();
        SceneManager::Unload(scene);
        state.PauseTiming();
        if (scene || !std::ranges::none_of(counters, [](const Ref<Counter>& counter) { return bool(counter); })) {
            state.SkipWithError("the unload left part of the scene behind");
        }
        state.ResumeTiming();
    }
    FrameLoop::Shutdown();
}
BENCHMARK(UnloadScene)->Arg(kCount)->Arg(2 * kCount)->Unit(benchmark::kMillisecond);

const bench::Ratio kSceneUpdate("scene_update", StepFrame, CallVirtuals, 3);

} // namespace
} // namespace engine
