#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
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

const bench::Ratio kSceneUpdate("scene_update", StepFrame, CallVirtuals, 3);

} // namespace
} // namespace engine
