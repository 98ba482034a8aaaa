#include "engine/loop/FrameLoop.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/Ratio.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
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

/// How the children of one parent go in `TearDownChildren`.
enum class Teardown
{
    /// Each destroyed in its turn from the first, at once.
    OneByOne,
    /// Each given to `Destroy` from the first, all gone in the frame's pass.
    InTheFrame,
    /// As a list clears its items: the first child, its template, stays, the rest go one by one behind it.
    BehindATemplate,
    /// Each moved from the first to another parent.
    Reparented,
    /// The parent destroyed with them.
    WithTheParent,
};

/// The timed part of `TearDownChildren`, apart, so that a profiler can count it alone (`--toggle-collect=*TakeAway*`).
[[gnu::noinline]] void TakeAway(Teardown way, const std::vector<Ptr<Node>>& children, const Ref<Node>& parent,
                                const Ref<Node>& other)
{
    switch (way) {
    case Teardown::OneByOne:
        for (const Ptr<Node>& child : children) {
            DestroyImmediate(child);
        }
        break;
    case Teardown::InTheFrame:
        for (const Ptr<Node>& child : children) {
            Destroy(child);
        }
        FrameLoop::Step(1.0f / 60);
        break;
    case Teardown::BehindATemplate:
        for (std::size_t i = 1; i < children.size(); ++i) {
            DestroyImmediate(children[i]);
        }
        break;
    case Teardown::Reparented:
        for (const Ptr<Node>& child : children) {
            child->SetParent(other);
        }
        break;
    case Teardown::WithTheParent:
        DestroyImmediate(parent);
        break;
    }
}

/// Takes a parent's children, each with a component whose hooks run as it goes, away in one of the ways above. No
/// ratio: a profiler runs it by its filter, `--benchmark_filter=TearDownChildren`, to count the instructions of a
/// teardown; twice the children should cost twice as much.
void TearDownChildren(benchmark::State& state, Teardown way)
{
    for (auto _ : state) {
        state.PauseTiming();
        const Ref<Node> parent = Node::Create("parent");
        const Ref<Node> other = Node::Create("other");
        std::vector<Ref<Counter>> counters;
        for (int i = 0; i < state.range(0); ++i) {
            counters.push_back(Node::Create("child", parent)->AddComponent<Counter>());
        }
        const std::vector<Ptr<Node>> children(parent->Children().begin(), parent->Children().end());
        state.ResumeTiming();
        TakeAway(way, children, parent, other);
        state.PauseTiming();
        const std::size_t kept = way == Teardown::BehindATemplate ? 1 : 0;
        const auto gone = [](const Ref<Counter>& counter) { return !counter; };
        const bool moved = way == Teardown::Reparented;
        if (std::ranges::count_if(counters, gone) != static_cast<long>(moved ? 0 : counters.size() - kept) ||
            (parent && parent->ChildCount() != static_cast<int>(moved ? 0 : kept)) ||
            other->ChildCount() != static_cast<int>(moved ? counters.size() : 0)) {
            state.SkipWithError("the children did not all go");
        }
        DestroyImmediate(parent);
        DestroyImmediate(other);
        state.ResumeTiming();
    }
    FrameLoop::Shutdown();
}
const bool kTearDownChildren = [] {
    const std::pair<const char*, Teardown> ways[] = {{"one_by_one", Teardown::OneByOne},
                                                     {"in_the_frame", Teardown::InTheFrame},
                                                     {"behind_a_template", Teardown::BehindATemplate},
                                                     {"reparented", Teardown::Reparented},
                                                     {"with_the_parent", Teardown::WithTheParent}};
    for (const auto& [name, way] : ways) {
        benchmark::RegisterBenchmark((std::string("TearDownChildren/") + name).c_str(), TearDownChildren, way)
            ->Arg(kCount)
            ->Arg(2 * kCount)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

const bench::Ratio kSceneUpdate("scene_update", StepFrame, CallVirtuals, 3);

} // namespace
} // namespace engine
