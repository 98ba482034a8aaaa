#pragma once

#include "engine/java/JavaObject.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/Http2.h"
#include "support/core/CoreTest.h"
#include "support/engine/ScopedFolders.h"
#include "support/sdk/PatientRequests.h"

#include <string>
#include <vector>

namespace test {

/// What a request or an operation of the SDK called back with.
struct SdkAnswer
{
    bool Success = false;
    std::string Message;
    std::string Content;
};

/// Passes as a callback of success, message and content, and keeps each call.
struct SdkAnswers : std::vector<SdkAnswer>
{
    ZUB::Http2::RequestCallBack Callback();
};

/// A fresh installation, with folders of its own, whose settings point at a running sandbox, with the desktop's Android
/// side. The SDK's own log is on. The test starts the SDK.
class SdkTest : public CoreTest
{
public:
    SdkTest();

    static ZUB::V3SDKManager& Hub() { return ZUB::V3SDKManager::Instance(); }
    /// As the game fills it.
    static ZUB::SDKAppInfo AppInfo();

    /// Starts the hub, and returns once the name service and the log collector have answered. Throws on a failure.
    void StartSdk();
    /// Ends the SDK as the end of the process would, with the preferences saved. The sandbox runs on.
    void StopSdk();
    void RestartSdk();

    /// Steps frames in which no time passes until no request is under way.
    void SettleRequests();
    /// The sandbox's journal, as "POST /batchlocate".
    std::vector<std::string> Requests() const;

    /// Made first and ended last: no request that a test needs answered ends because the machine is slow.
    PatientRequests Patience;
    /// The profile and the cache, so that no test finds what another stored.
    ScopedFolders Installation;
    sandbox::Sandbox Box;
    /// The channel's Java singleton: `Define` replaces a method.
    engine::JavaObject Channel;

protected:
    /// An override must call this one last.
    void TearDown() override;
};

} // namespace test
