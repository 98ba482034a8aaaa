#include "engine/loop/FrameLoop.h"
#include "engine/scene/Node.h"
#include "support/Ratio.h"

#include <memory>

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
    for (int i = 0; i < kCount; ++i) {
        Node::Create("counter")->AddComponent<Counter>();
    }
    FrameLoop::Step(0.02f);
    for (auto _ : state) {
        FrameLoop::Step(1.0f / 60);
    }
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
}

const bench::Ratio kSceneUpdate("scene_update", StepFrame, CallVirtuals, 3);

} // namespace
} // namespace engine
