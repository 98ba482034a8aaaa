#pragma once

#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "support/base/BlockUntil.h"
#include "support/core/LogCapture.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Mouse.h"
#include "support/engine/PixelTest.h"
#include "support/engine/ScopedFolders.h"
#include "support/ui/WindowDriver.h"

#include <chrono>
#include <functional>
#include <source_location>
#include <string>

namespace sandbox {
class City;
}

namespace test {

/// The whole client, booted in this process as the program boots it, against a sandbox on the manual clock. It acts
/// only through touches on what is visible, and draws only for its screenshots. An error in the log that the test did
/// not announce fails it.
///
///     Boot();
///     PlayUntil([] { return IsInCity(); });
///     Player.Tap("UIHud", "Build");
///     Screenshot("city");
class PlayTest : public EngineTest
{
public:
    PlayTest();
    /// On servers of those options, such as a data folder that the test has filled; the content is always the whole.
    explicit PlayTest(sandbox::SandboxOptions options);

    /// Loads the first scene, whose boot object starts the boot flow.
    void Boot();
    /// Opens another scene of the content in its place, as `q7 --scene` does.
    void Open(const std::string& scene);

    /// One frame of the client and the servers in step: the server's simulation catches up, all that is under way on
    /// the wire and in requests arrives, and the client handles it; what the client sent in the frame has reached the
    /// server when it returns.
    void PlayFrame(float seconds = kFrame);
    void PlayFor(double seconds);
    /// Throws when the condition does not hold within `limit` seconds of the manual clock, once `MachineLimit` of the
    /// machine's clock has passed too, since other threads' work may be what it waits for.
    void PlayUntil(const std::function<bool()>& condition, double limit = 60,
                   std::source_location caller = std::source_location::current());
    /// Plays frames until the condition holds, for what other threads do, which a busy machine may hold up for any
    /// number of the game's seconds: throws only at the hang limit of the machine's clock.
    void PlayUntilOtherThreads(const std::function<bool()>& condition);

    /// The scene that the client shows now.
    static std::string CurrentScene();
    /// Whether the boot flow has entered the city and nothing covers it.
    static bool IsInCity();

    /// The text of the boot's message box; empty while the box is hidden.
    static std::string BootMessageText();
    /// Presses the box's first button that shows. Throws when it is hidden or covered.
    void PressBootMessageButton();

    /// Draws the screen and saves it as screenshots/<name>.png in the build folder.
    void Screenshot(const std::string& name) { Pictures.Save(name); }

    /// How long `PlayUntil` waits on the machine's clock before it gives up: the hang limit, which only a hang
    /// reaches; a test of the wait itself sets less.
    std::chrono::steady_clock::duration MachineLimit = kHangLimit;
    /// Set before `Boot` for a new player who starts with the tutorial.
    bool PlaysTutorial = false;
    /// Changes the new city before its player first sees it. Set it before `Boot`.
    std::function<void(sandbox::City&)> OnCityFounded;
    /// The city's schedule (`sandbox::CityService::ScheduleSpeed`) stands still, so that what a test read of the city
    /// is still so when it acts, however many of the game's seconds a busy machine makes its waits play; a test that
    /// plays the day, its meals and nights, its mornings or its next storm as they come sets the speed to 1.
    sandbox::Sandbox Servers;
    sandbox::GameHost& Server = Servers.Game();
    WindowDriver Player{[this] { PlayFrame(); }};
    /// The mouse of a desktop, as the window hands it to the game.
    Mouse Pointer{[this] { PlayFrame(); }};
    Snapshots Pictures;
    LogCapture Log;

protected:
    void TearDown() override;

private:
    ScopedFolders m_Installation;
};

/// Ends what a boot of the client began, the modules, the online services with the SDK, the settings assets and the
/// log, as the end of the process ends them: a next boot in the process begins as the first, on servers of its own.
/// For the end of a fixture that boots the client, before the run of the engine ends.
void EndWhatTheBootBegan(EngineTest& test);

} // namespace test
