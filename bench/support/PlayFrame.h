#pragma once

#include "engine/java/Java.h"
#include "engine/tasks/MainThread.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "support/net/Settle.h"
#include "support/play/PlayTest.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <thread>

namespace bench {

/// One frame of the whole client for a budget, as a player's device runs it: the sandbox's simulation is ticked and
/// what it sent is in, and the frame runs. The frame takes in the answers of the path searches that other threads have
/// finished and leaves the rest to a later frame, as the game does: a worker whose way is not back yet stands where
/// it is, in the state it was in, until it is.
inline void BudgetFrame(test::PlayTest& client, float seconds)
{
    client.Server.Tick();
    test::WaitForWire(client.Server);
    engine::Java::Flush();
    client.Step(seconds);
}

/// Takes in every path search up to the `asked`th, without running a frame. Throws if they are not back within a limit
/// that only a search that hangs reaches.
inline void TakeInSearches(std::uint64_t asked)
{
    using Q7::ScriptGame::PathFindingAStarPlus;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (!PathFindingAStarPlus::AreSearchesBack(asked)) {
        if (std::chrono::steady_clock::now() > limit) {
            throw std::runtime_error("the path searches did not come back");
        }
        engine::MainThread::RunPosted();
        std::this_thread::yield();
    }
}

/// Takes in every path search asked for so far: after a timed loop, so that no answer is lost and the next run's frames
/// take in none of this one's.
inline void TakeInSearches()
{
    TakeInSearches(Q7::ScriptGame::PathFindingAStarPlus::SearchesAsked());
}

/// Keeps the path searches up with the frames that do not wait for them: a frame in which workers stand for want of
/// their ways is cheaper than one in which they walk, so frames that left the searches behind for long would be cheap
/// for nothing. A busy machine can leave the searches' threads without a processor for that long; then the bench waits
/// for them between two frames, outside the frames' time, as a player's device with its own processors would not need
/// to, and counts those waits.
class SearchesKeepUp
{
public:
    /// Longer than a search takes on a machine with processors to spare, and shorter than a player would take for a
    /// worker stalled.
    static constexpr std::chrono::seconds kLongest{1};

    /// After each frame, outside its time: takes in every search asked for `kLongest` ago or earlier that is not back
    /// yet. The frames here follow each other far faster than 60 a second, so the time that a search may take is
    /// counted by the clock, not in frames.
    void AfterFrame()
    {
        using Q7::ScriptGame::PathFindingAStarPlus;
        const auto now = std::chrono::steady_clock::now();
        m_Asked.push_back({now, PathFindingAStarPlus::SearchesAsked()});
        std::uint64_t due = 0;
        while (now - m_Asked.front().At >= kLongest) {
            due = m_Asked.front().Searches;
            m_Asked.pop_front();
        }
        if (!PathFindingAStarPlus::AreSearchesBack(due)) {
            ++m_Waits;
            TakeInSearches(due);
        }
    }

    /// How many times the frames waited for searches a second behind.
    int Waits() const { return m_Waits; }

private:
    struct Asked
    {
        std::chrono::steady_clock::time_point At;
        std::uint64_t Searches = 0;
    };

    std::deque<Asked> m_Asked;
    int m_Waits = 0;
};

} // namespace bench
