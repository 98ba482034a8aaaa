#pragma once

#include "engine/java/Java.h"
#include "engine/tasks/MainThread.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "support/net/Settle.h"
#include "support/play/PlayTest.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace bench {

/// One frame of the whole client for a budget, as a player's device runs it: the sandbox's simulation is ticked and
/// what it sent is in, the path searches that the frames before asked of other threads are waited for and their
/// answers taken in, as the frame takes them in before its update, and the frame runs. A play test's frame waits for
/// the searches by running frames in which no time passes; here those would be frames of their own, counted in this
/// one.
inline void BudgetFrame(test::PlayTest& client, float seconds)
{
    using Q7::ScriptGame::PathFindingAStarPlus;
    client.Server.Tick();
    test::WaitForWire(client.Server);
    const std::uint64_t asked = PathFindingAStarPlus::SearchesAsked();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!PathFindingAStarPlus::AreSearchesBack(asked)) {
        if (std::chrono::steady_clock::now() > limit) {
            throw std::runtime_error("the path searches did not come back");
        }
        engine::MainThread::RunPosted();
        std::this_thread::yield();
    }
    engine::Java::Flush();
    client.Step(seconds);
}

} // namespace bench
