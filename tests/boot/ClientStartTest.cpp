#include "boot/app/ClientStart.h"

#include "engine/loop/FrameLoop.h"
#include "sdk/hub/V3SDKManager.h"

#include <gtest/gtest.h>

namespace Q7::ScriptCore {
namespace {

// The SDK's services, the chat among them, close what they hold when they hear that the application quits.
TEST(ClientStartTest, TheApplicationsQuitReachesTheSdksServices)
{
    PrepareClient();
    ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
    int byType = 0;
    int byName = 0;
    hub.RegisterEvent(ZUB::V3EventType::OnApplicationQuit, [&](const ZUB::EventArgs&) { ++byType; }, &byType);
    hub.RegisterEvent("OnApplicationQuit", [&](const ZUB::EventArgs&) { ++byName; }, &byName);

    engine::FrameLoop::Shutdown();
    EXPECT_EQ(byType, 1);
    EXPECT_EQ(byName, 1);
    hub.UnregisterListener(&byType);
    hub.UnregisterEvent("OnApplicationQuit", &byName);
}

} // namespace
} // namespace Q7::ScriptCore
