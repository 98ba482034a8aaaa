#pragma once

#include "core/app/GameApp.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/LogCapture.h"
#include "support/core/MemoryResources.h"
#include "support/engine/EngineTest.h"

#include <map>
#include <memory>
#include <string>

namespace test {

/// An application root that only counts what it is asked for.
class TestApp : public QEL::GameApp
{
public:
    void Restart() override { ++Restarts; }
    void ReConnect() override { ++Reconnects; }

    int Restarts = 0;
    int Reconnects = 0;
};

/// Makes these the texts of one language, beside those given earlier for others. The current language is English.
void SetTexts(std::map<std::string, std::string> texts, const std::string& language = "en");

/// A test in a running framework: the engine's and the core's types are registered, an application root passes the
/// frames on, and the thread manager, the event bus and the frame-update registry are modules. `App->Init()` is left to
/// the test.
class CoreTest : public EngineTest
{
public:
    CoreTest();

    LogCapture Log;
    /// Installed behind `ResourceMgr`, until the test installs another loader.
    std::shared_ptr<MemoryResources> Resources = std::make_shared<MemoryResources>();
    base::Ref<TestApp> App;

protected:
    /// Ends the modules. An override must call this one last.
    void TearDown() override;
};

} // namespace test
