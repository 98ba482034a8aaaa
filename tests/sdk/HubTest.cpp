/*
 * Checks the hub's events and notifications, the queue of actions for the main thread, and the
 * closing of threads. Most callbacks append to Heard, so its text shows which of them ran and in
 * which order. The hub is a single shared instance, so the fixture removes its listeners when a
 * test ends.
 */
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace ZUB {
namespace {

class SdkHub : public test::EngineTest
{
protected:
    // The hub outlives the test: the callbacks, which hold the test, go with it.
    ~SdkHub() override
    {
        // A listener is known by its address alone. UnregisterListener leaves named events in
        // place, so those are removed separately.
        for (const int* listener : {&First, &Second}) {
            Hub.UnregisterListener(listener);
            Hub.UnregisterEvent("Named", listener);
        }
    }

    EventCallback Note(const char* text)
    {
        return [this, text](const EventArgs&) { Heard += text; };
    }

    V3SDKManager& Hub = V3SDKManager::Instance();
    std::string Heard;
    int First = 0;
    int Second = 0;
};

TEST_F(SdkHub, AListenerHasOneCallbackPerEventAndKeepsItsNamedOnes)
{
    Hub.RegisterEvent(V3EventType::RefreshMail, Note("old "), &First);
    Hub.RegisterEvent(V3EventType::RefreshMail, Note("second "), &Second);
    // Replaces "old " but keeps its place ahead of Second, so the first firing gives "first second
    // ". After First is unregistered the next gives "second ", and the named callback still runs.
    Hub.RegisterEvent(V3EventType::RefreshMail, Note("first "), &First);
    Hub.RegisterEvent("Named", Note("named "), &First);
    Hub.FireEvent(V3EventType::RefreshMail);
    Hub.UnregisterListener(&First);
    Hub.FireEvent(V3EventType::RefreshMail);
    Hub.FireEvent("Named");
    Hub.FireEvent("Unknown");
    EXPECT_EQ(Heard, "first second second named ");
}

TEST_F(SdkHub, ListenersMayChangeWhileAnEventFiresOnAnotherThread)
{
    std::atomic<int> calls = 0;
    const auto reregister = [&](const EventArgs&) {
        // Changes the listeners from inside a callback, while the other thread registers Second
        // again and again. First must still be called all 2000 times.
        Hub.UnregisterEvent("Named", &Second);
        ++calls;
    };
    Hub.RegisterEvent("Named", reregister, &First);
    {
        // The jthread joins at the end of this block, so calls is final when it is checked.
        const std::jthread firing([&] {
            for (int i = 0; i < 2000; ++i) {
                Hub.FireEvent("Named");
            }
        });
        for (int i = 0; i < 2000; ++i) {
            Hub.RegisterEvent("Named", [](const EventArgs&) {}, &Second);
            Hub.RegisterEvent(ToString(i), nullptr, &Second);
        }
    }
    EXPECT_EQ(calls, 2000);
}

TEST_F(SdkHub, ANotificationListenerCountsOnce)
{
    const NotificationDelegate listener = [&](V3NotificationType, const std::any& text) {
        Heard += std::any_cast<const char*>(text);
    };
    Hub.RegistNotificationListener(listener);
    Hub.RegistNotificationListener(listener);
    Hub.PushNotification(V3NotificationType::Level1, "a");
    // One removal undoes both registrations.
    Hub.RemoveNotification(listener);
    Hub.PushNotification(V3NotificationType::Level1, "b");
    EXPECT_EQ(Heard, "a");
}

TEST_F(SdkHub, TheFrameQueueRunsNestedActionsAtOnceAndGoesOnAFrameAfterAnException)
{
    ThreadManager::RunInMainThread([&] { ThreadManager::RunInMainThread([&] { Heard += "nested "; }); });
    ThreadManager::RunInMainThread(nullptr);
    Step();
    EXPECT_EQ(Heard, "nested ");

    // The exception ends this frame's run without leaving Step, and the action behind it waits for
    // the next frame.
    ThreadManager::RunInMainThread([] { throw std::runtime_error("broken"); });
    ThreadManager::RunInMainThread([&] { Heard += "after"; });
    Step();
    EXPECT_EQ(Heard, "nested ");
    Step();
    EXPECT_EQ(Heard, "nested after");
}

TEST_F(SdkHub, ClosingAThreadStopsItAndWaitsForIt)
{
    const int id = ZubThreadMgr::OpenThread([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::this_thread::yield();
        }
        Heard = ZubThreadMgr::IsMainThread() ? "main" : "own";
    });
    // Returns only after the thread has ended, so Heard can be read without a lock.
    ZubThreadMgr::CloseThread(id);
    EXPECT_EQ(Heard, "own");
}

} // namespace
} // namespace ZUB
