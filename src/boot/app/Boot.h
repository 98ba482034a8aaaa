#pragma once

#include "core/app/GameApp.h"

namespace Q7::ScriptCore {

/// The game's application root, on a node of the first scene. On waking it installs the start-up hooks and runs the
/// boot flow; later it rebuilds the game by the restart and reconnect flows. Main thread only.
class Boot final : public QEL::GameApp
{
public:
    /// Empty when the application root is no `Boot`.
    static base::Ref<Boot> I();

    /// The boot asset's instance, under this node; the loading view takes its sound from it.
    base::Ref<engine::Node> Root;

    /// Logs out and runs the restart flow. Until the assets have been brought up to date once, no module exists, so
    /// it runs the boot flow again instead, whose nodes skip what they finished before.
    void Restart() override;
    /// Logs in again and returns to the city, keeping the modules.
    void ReConnect() override;

protected:
    void Awake() override;
    /// The SDK's own step comes before the modules' update.
    void OnFrameBegin() override;
    /// Designer tables that nobody has read for a while give their memory back.
    void OnFrameEnd() override;
    /// The remote log hears of every pause and resume.
    void OnPauseChanged(bool paused) override;
    /// As the server clock tells it.
    int64_t DurationSinceLastAppPause() const override;
    /// When the last answer of the entrance asks for a newer app or announces a patch that is not installed.
    bool NeedsUpdate() const override;

    std::vector<QEL::IModule*> FrameworkModules() override;
    void StartServices() override;
    void StopWindows() override;
    void StopResources() override;

private:
    void AwakeHook();
};

} // namespace Q7::ScriptCore
