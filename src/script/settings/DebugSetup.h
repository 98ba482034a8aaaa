#pragma once

#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "devtools/gm/GmDeclarations.h"

#include <functional>

namespace DebugConosle {
class DebugConsoleMain;
}

namespace Q7::ScriptCore {

/// Sets up and uninstalls the debug console as the switch DebugConsoleEnable says. Debug builds only.
class DebugConsoleSetup
{
public:
    /// The console once it has been set up; empty again once it went with the run of the engine that set it up.
    static inline base::Ref<DebugConosle::DebugConsoleMain> I;
    /// Registers the game's commands; the boot installs it. Runs at every set-up, so that the commands are there
    /// whenever the console is, also when it is switched on in a running city.
    static inline std::function<void(DebugConosle::DebugConsoleMain&)> RegisterCommands;

    static void Init();
};

/// Switches the GM tools by GmSystemEnable, the frame rate's status line by GmFpsEnable, and the GM switch by a deep
/// link. Debug builds only.
class GmSwitchRegister
{
public:
    static void Init();
};

/// The frame rate, smoothed over the last frames.
class FpsDetection final : public base::Object
{
public:
    static constexpr float m_Weighted = 0.1F;

    FpsDetection();
    void DeInit();
    /// Frames per second, rounded down to one decimal.
    float GetFps() const;
    /// Takes one frame that lasted `unscaledSeconds`.
    void Sample(float unscaledSeconds);

private:
    float m_DeltaTime = 0;
};

/// The GM tools' status line of the frame rate, while GmFpsEnable is on.
class FpsDetectionSystem
{
public:
    static FpsDetectionSystem& I();

    void OpenFps();
    void ClosesFps();
    void SetActive(bool active) { active ? OpenFps() : ClosesFps(); }
    std::string FreshFps() const;
    bool IsOpen() const { return static_cast<bool>(m_Fps); }

private:
    base::Ptr<FpsDetection> m_Fps;
    QEL::Gm::Runtime::GmDelegate m_Line;
};

} // namespace Q7::ScriptCore
