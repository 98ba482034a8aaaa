#include "support/base/ExpectedErrors.h"
#include "support/base/KeptState.h"

#include "base/log/EarlyProblems.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "base/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>

namespace test {
namespace {

struct Announced
{
    std::string Text;
    bool StillAwaited = false;
};

std::mutex g_Mutex;
std::vector<Announced> g_Announced;
std::vector<std::string> g_Errors;

std::vector<std::function<std::function<void()>()>>& Keepers()
{
    static std::vector<std::function<std::function<void()>()>> keepers;
    return keepers;
}

class ErrorWatch : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        for (const auto& save : Keepers()) {
            m_Restores.push_back(save());
        }
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        for (auto restore = m_Restores.rbegin(); restore != m_Restores.rend(); ++restore) {
            (*restore)();
        }
        m_Restores.clear();
        base::KeepEarlyProblemsAnew();
        // Freeing an object can release what it owned, listed for the next pass: free until nothing is left, so that
        // the next test's first frame frees nothing of this one (a node freed there waits for that test's jobs).
        for (int pass = 0; pass < 64 && base::FreeReleasedObjects() > 0; ++pass) {
        }
        const std::scoped_lock lock(g_Mutex);
        for (const Announced& announced : g_Announced) {
            EXPECT_FALSE(announced.StillAwaited) << "an expected error was not logged: " << announced.Text;
        }
        g_Announced.clear();
        g_Errors.clear();
    }

    static void OnMessage(const base::LogMessage& message)
    {
        if (!message.IsError()) {
            return;
        }
        const std::scoped_lock lock(g_Mutex);
        g_Errors.emplace_back(message.Text);
        bool expected = false;
        for (Announced& announced : g_Announced) {
            if (message.Text.find(announced.Text) != std::string_view::npos) {
                announced.StillAwaited = false;
                expected = true;
            }
        }
        if (!expected) {
            ADD_FAILURE_AT(message.Where.file_name(), message.Where.line()) << "unexpected error: " << message.Text;
        }
    }

    std::vector<std::function<void()>> m_Restores;
    // Before any handler, since the debug console's filter drops the log while the console is off.
    base::LogListener m_Listener{OnMessage, base::LogListener::Stage::BeforeHandler};
};

} // namespace

void ExpectError(std::string text)
{
    const std::scoped_lock lock(g_Mutex);
    g_Announced.push_back({std::move(text), true});
}

void AllowError(std::string text)
{
    const std::scoped_lock lock(g_Mutex);
    g_Announced.push_back({std::move(text), false});
}

int CountErrors(const std::string& text)
{
    const std::scoped_lock lock(g_Mutex);
    return static_cast<int>(std::count_if(g_Errors.begin(), g_Errors.end(),
                                          [&](const std::string& error) { return error.find(text) != error.npos; }));
}

bool KeepForEachTest(std::function<std::function<void()>()> save)
{
    Keepers().push_back(std::move(save));
    return true;
}

void InstallErrorWatch()
{
    testing::UnitTest::GetInstance()->listeners().Append(new ErrorWatch);
    // A test that pins the random numbers leaves them unpinned however it ends: at the end of its body, at a failed
    // assertion, an exception or a skip.
    KeepForEachTest([] { return [] { base::Random::Pin(std::nullopt); }; });
}

} // namespace test
