#pragma once

#include "base/log/Log.h"
#include "devtools/console/ConsoleComponent.h"
#include "devtools/console/DebugConsoleItem.h"
#include "engine/scene/Component.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class InputField;
class ScrollRect;
class Text;
} // namespace engine

namespace DebugConosle {

/// The in-game developer console: a hidden host that outlasts scene loads, the console's view while it is set up,
/// the game's commands, and the small overlays that it drives each frame. Once initialised it filters the engine's
/// log: messages flow only while the console is set up. Main thread, but for the flag and `LogOrSend`'s check.
class DebugConsoleMain final : public engine::Component
{
public:
    using Callback = std::function<void(DebugConsoleMain&)>;

    static constexpr const char* ResFolder = "DebugConsole";
    static constexpr const char* kViewName = "DebugConsoleView";
    /// The console shows the newest lines; older ones leave it, while the log's files keep them.
    static constexpr size_t kMaxLines = 200;

    /// True from the end of a successful SetupConsole until UninstallConsole.
    static inline std::atomic<bool> HasSetup = false;

    /// Installs the log filter, keeps the callbacks and makes the hidden host "[DebugConsole]".
    static void Init(Callback onSetupSuccess, Callback onUninstall = {});
    /// Throws std::logic_error "Please call init before use" before Init, or once the host is gone.
    static DebugConsoleMain& GetInstance();
    static bool NeedToLog() { return HasSetup; }
    /// Runs one line: a list-string command takes everything after its first blank as one word.
    static void ExecuteCommand(const std::string& command);
    /// To the log while the console is set up, else to the remote viewer while it is linked; false when neither.
    static bool LogOrSend(const std::string& message);

    void SetupConsole();
    void UninstallConsole();
    void SetConsoleVisible(bool visible);
    /// Registers the public methods of the type as commands, in their order; errors reach the caller.
    void RegisterCommands(const ConsoleCommandType& type);

    /// The overlays: these fail before the first SetupConsole, which starts a new list.
    void AddConsoleComponent(base::Ptr<ConsoleComponent> component);
    template <class T>
    base::Ptr<T> GetConsoleComponent() const
    {
        for (const base::Ptr<ConsoleComponent>& component : Components()) {
            if (base::Ptr<T> found = component.As<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    bool RemoveConsoleComponent()
    {
        auto& components = Components();
        for (auto component = components.begin(); component != components.end(); ++component) {
            if (component->As<T>()) {
                components.erase(component);
                return true;
            }
        }
        return false;
    }

    /// The preset menu is not fed from here: these do nothing.
    void AddPresetCommandStr(const std::string& /*commandStr*/, const std::string& /*displayStr*/ = "") {}
    void* GetMainMenu() const { return nullptr; }
    void RemoveFPSDetector() {}

    /// The lines that the view shows, oldest first.
    std::vector<std::string> LogLines() const;
    const base::Ref<engine::Node>& View() const { return m_View; }

protected:
    void Update() override;
    void OnGUI() override;
    /// The host goes with the run of the engine, and a console set up in that run goes with it.
    void OnDestroy() override;

private:
    std::vector<base::Ptr<ConsoleComponent>>& Components();
    const std::vector<base::Ptr<ConsoleComponent>>& Components() const;
    void BindView();
    void OnLog(const base::LogMessage& message);
    void ShowLines();
    void Submit();
    /// What a set-up console holds outside its host: the log's listener, the strip of the screen and the flag.
    void EndSetup();
    /// Keeps the strip of the screen under the console's panel free of full-screen windows.
    void ReserveScreen();

    static inline base::Ref<DebugConsoleMain> s_Instance;
    static inline Callback s_OnSetupSuccess;
    static inline Callback s_OnUninstall;

    std::optional<std::vector<base::Ptr<ConsoleComponent>>> m_ComponentsList;
    base::Ref<engine::Node> m_View;
    base::Ref<engine::Text> m_Lines;
    base::Ref<engine::InputField> m_Input;
    base::Ref<engine::ScrollRect> m_Log;
    base::Ref<engine::Node> m_Panel;
    /// Set when new lines were shown: the next frame, once they are laid out, scrolls the log to its end.
    bool m_ScrollToEnd = false;
    std::vector<std::string> m_ListStrCmds;
    std::unique_ptr<base::LogListener> m_Listener;
    mutable std::mutex m_LinesLock;
    std::vector<std::string> m_LogLines;
    bool m_LinesChanged = false;
};

} // namespace DebugConosle
