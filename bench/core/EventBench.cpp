/*
 * Times raising an event to a hundred listeners through `EventMgr`, against calling a hundred
 * `std::function` objects that do the same work. The global `operator new` is replaced to count
 * allocations, which lets the bus side report an error if raising allocated memory. Both sides
 * also check that no listener was left out.
 */
#include "core/events/EventMgr.h"
#include "support/Ratio.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// One count for each thread, so allocations made elsewhere do not disturb the check and counting
// needs no atomics.
thread_local std::size_t t_Allocations = 0;

} // namespace

// Replaces the allocator for the whole program. `malloc(0)` may return null, which would pass for
// a failure here, so an empty request asks for one byte.
void* operator new(std::size_t size)
{
    ++t_Allocations;
    void* memory = std::malloc(size > 0 ? size : 1);
    return memory ? memory : throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form must be replaced as well, since memory from `malloc` has to go back through
// `free`.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace QEL {
namespace {

constexpr int kListeners = 100;

struct TEventTick
{
    int Amount = 1;
};

struct Listener : Object
{
    // `Amount` is 1 by default, so after 500 raises `Sum` is 500, which is what `EveryoneHeardAll`
    // compares with the iterations.
    void OnTick(const TEventTick& event) { Sum += event.Amount; }
    std::int64_t Sum = 0;
};

/// Whether every listener heard every raise: one that was left out would make its side cheaper.
bool EveryoneHeardAll(const std::vector<Listener>& listeners, const benchmark::State& state)
{
    return std::ranges::all_of(listeners, [&](const Listener& listener) {
        return listener.Sum == static_cast<std::int64_t>(state.iterations());
    });
}

void RaiseOnTheBus(benchmark::State& state)
{
    // Made at full size and never grown, since the bus is given the listeners' addresses.
    std::vector<Listener> listeners(kListeners);
    EventMgr::I().Init();
    for (Listener& listener : listeners) {
        EventMgr::I().RegisterEvent(&listener, &Listener::OnTick);
    }
    // Read after registration, so only what the raises allocate counts, the very first one
    // included.
    const std::size_t before = t_Allocations;
    for (auto _ : state) {
        EventMgr::I().FireEvent(&listeners.front(), TEventTick{});
    }
    if (t_Allocations != before) {
        state.SkipWithError("raising an event allocated memory");
    } else if (!EveryoneHeardAll(listeners, state)) {
        state.SkipWithError("a listener missed a raise");
    }
}

void CallFunctions(benchmark::State& state)
{
    std::vector<Listener> listeners(kListeners);
    std::vector<std::function<void(const TEventTick&)>> functions;
    for (Listener& listener : listeners) {
        functions.emplace_back([&listener](const TEventTick& event) { listener.OnTick(event); });
    }
    for (auto _ : state) {
        for (const auto& function : functions) {
            function(TEventTick{});
        }
    }
    if (!EveryoneHeardAll(listeners, state)) {
        state.SkipWithError("a function missed a call");
    }
}

const bench::Ratio kEventRaise("event_raise", RaiseOnTheBus, CallFunctions, 1.5);

} // namespace
} // namespace QEL
