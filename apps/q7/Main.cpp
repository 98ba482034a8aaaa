#include "Options.h"

#include "base/files/Directory.h"
#include "base/files/ParentProcess.h"
#include "boot/app/ClientStart.h"
#include "boot/app/ProfileFolders.h"
#include "boot/scenes/WorldMapEntry.h"
#include "core/settings/ClientSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/host/DriverCache.h"
#include "engine/host/HostLoop.h"
#include "engine/host/OffscreenHost.h"
#include "engine/host/SoundDevice.h"
#include "engine/host/WindowHost.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Lifecycle.h"
#include "engine/platform/Folders.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace app {

using namespace engine;

namespace {

constexpr int kSmoothEdgeSamples = 4;

/// A window opens at once, since its size shapes the first scene. The offscreen driver takes a tenth of a second or
/// more to start, so it starts on another thread, beside the loading of the first scene, which draws nothing yet. The
/// driver reads where to keep its shaders as it starts.
class HostOpening
{
public:
    explicit HostOpening(const Options& options)
    {
        DriverCache::Prepare();
        if (options.Offscreen) {
            m_Driver = OffscreenHost::StartDriver();
        } else if (!WindowHost::HasDisplay()) {
            throw HostError("There is no display to open a window on. Try --offscreen with --screenshot.");
        } else {
            m_Host = std::make_unique<WindowHost>("Q7");
        }
    }

    /// The first frames run undrawn while the driver starts, since nothing could show them: the boot's first steps,
    /// which read the asset table and the boot's own asset and draw nothing, need not wait for it.
    std::unique_ptr<Host> Finish()
    {
        if (m_Host) {
            return std::move(m_Host);
        }
        HostLoop::RunUndrawnUntil([this](std::chrono::steady_clock::time_point until) {
            return m_Driver.wait_until(until) == std::future_status::ready;
        });
        return std::make_unique<OffscreenHost>(std::move(m_Driver));
    }

private:
    std::unique_ptr<Host> m_Host;
    std::future<OffscreenHost::Driver> m_Driver;
};

void OpenContent(const Options& options)
{
    const std::string& folder = options.ContentFolder;
    if (!Directory::Exists(folder)) {
        throw std::runtime_error("There is no content in " + folder + ". './dev play' bakes it.");
    }
    FolderPaths folders = Folders::OfUser(folder);
    if (!options.DataFolder.empty()) {
        folders.Persistent = options.DataFolder;
    }
    // A profile that the storage refuses is the boot's to tell of, in the game's window.
    Q7::ScriptCore::ProfileFolders::Open(std::move(folders));
    if (!options.SettingsFile.empty()) {
        QEL::ClientSettings::Apply(QEL::ClientSettings::Load(options.SettingsFile));
    }
    Q7::ScriptCore::PrepareClient();
}

/// Ends the game at the end of the first frame that shows the city, and says how long it took since `start`.
void QuitInCity(std::chrono::steady_clock::time_point start)
{
    auto pending = std::make_shared<bool>(true);
    FrameLoop::On(FramePhase::EndOfFrame).Add([start, pending] {
        if (*pending && Q7::ScriptCore::IsCityShown()) {
            *pending = false;
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            std::cout << "city shown after " << taken.count() << " s" << std::endl;
            Lifecycle::RequestQuit();
        }
    });
}

void LoadFirstScene(const Options& options)
{
    const std::string scene = options.Scene.empty() ? std::string(Q7::ScriptCore::FirstScene) : options.Scene;
    bool loaded = false;
    Lifecycle::Start([&loaded, &scene] { loaded = static_cast<bool>(SceneLoader::Load(scene)); });
    if (!loaded) {
        throw std::runtime_error(options.Scene.empty()
                                     ? "The content in " + options.ContentFolder + " lacks the first scene."
                                     : "The content in " + options.ContentFolder + " has no scene " + scene + ".");
    }
}

void Play(Host& host, const Options& options)
{
    // Smooth edges cost a software renderer much of its frame rate, so it has them only in screenshots.
    RenderPipeline::SetAntiAliasing(Graphics::IsSoftwareDevice() ? 1 : kSmoothEdgeSamples);
    HostLoop(host).Run(options.QuitAfter);
    if (!options.Screenshot.empty()) {
        RenderPipeline::SetAntiAliasing(kSmoothEdgeSamples);
        RenderPipeline::DrawFrame();
        Graphics::SaveScreenshot(options.Screenshot);
    }
}

int Run(const Options& options, std::chrono::steady_clock::time_point start)
{
    std::unique_ptr<Host> host;
    int status = EXIT_SUCCESS;
    try {
        OpenContent(options);
        HostOpening opening(options);
        std::optional<SoundDevice> sound;
        if (!options.Offscreen) {
            sound.emplace();
        }
        if (options.QuitInCity) {
            QuitInCity(start);
        }
        if (const auto entry = Q7::ScriptCore::BootFlow::WorldMap::ParseEntry(options.WorldMap)) {
            Q7::ScriptCore::BootFlow::WorldMap::EnterOnceInCity(*entry);
        }
        engine::DebugDraw::SetEnabled(options.DebugDraw);
        LoadFirstScene(options);
        host = opening.Finish();
        Play(*host, options);
    } catch (const std::exception& error) {
        std::cerr << "q7: " << error.what() << '\n';
        status = EXIT_FAILURE;
    }
    // No thread of the client runs on into the process's exit.
    Q7::ScriptCore::EndClient();
    return status;
}

} // namespace

} // namespace app

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    base::EndWithParent();
    CLI::App parser("Q7: a home city on a flooded world");
    app::Options options;
    options.AddTo(parser);
    CLI11_PARSE(parser, argc, argv);
    return app::Run(options, start);
}
