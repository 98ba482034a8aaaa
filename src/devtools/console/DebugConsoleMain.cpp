#include "devtools/console/DebugConsoleMain.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "devtools/console/CustomLogHandler.h"
#include "devtools/console/DebugConsoleRemote.h"
#include "devtools/console/ExpressionCommand.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "engine/ui/text/Text.h"
#include "ui/helpers/Listeners.h"
#include "ui/window/ScreenReserve.h"

#include <stdexcept>
#include <utility>

namespace DebugConosle {

namespace {

const char* LevelName(base::LogLevel level)
{
    switch (level) {
    case base::LogLevel::Info:
        return "Log";
    case base::LogLevel::Warning:
        return "Warning";
    case base::LogLevel::Assert:
        return "Assert";
    case base::LogLevel::Error:
        return "Error";
    case base::LogLevel::Exception:
        return "Exception";
    }
    return "Log";
}

// What the viewer receives for one message of the log.
std::string RemoteFrame(const base::LogMessage& message)
{
    const std::string time = base::Clock::Now().ToString("HH:mm:ss fff");
    const std::string text(message.Text);
    const bool withTrace = message.IsError() || text.starts_with("[!]");
    const std::string where = std::string(message.Where.file_name()) + ":" + std::to_string(message.Where.line());
    return withTrace ? base::Format("[{0}] [{1}] : {2} \n {3}\n", time, LevelName(message.Level), text, where)
                     : base::Format("[{0}] [{1}] : {2} \n", time, LevelName(message.Level), text);
}

// The first node of that name below `root`, at any depth.
base::Ref<engine::Node> FindBelow(const base::Ref<engine::Node>& root, std::string_view name)
{
    for (const base::Ptr<engine::Node>& child : root->Children()) {
        if (child->Name == name) {
            return child;
        }
        if (base::Ref<engine::Node> found = FindBelow(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The console's own command "help": every registered command with its parameters and description.
std::string ListCommands()
{
    std::string text = "Commands:";
    for (const ConsoleRegistry::Command& command : ConsoleRegistry::I().Commands()) {
        text += "\n  " + command.Name;
        for (const ConsoleParameter& parameter : command.Parameters) {
            text += " <" + parameter.Name + ">";
        }
        if (!command.Description.empty()) {
            text += "  " + command.Description;
        }
    }
    return text;
}

const ConsoleCommandType& HelpCommand()
{
    static const ConsoleCommandType type{
        "DebugConsoleMain",
        {ConsoleMethod{.Name = "help", .Item = {.Info = "列出命令"}, .Function = [](const std::vector<ConsoleValue>&) {
                           return ListCommands();
                       }}}};
    return type;
}

} // namespace

void DebugConsoleMain::Init(Callback onSetupSuccess, Callback onUninstall)
{
    CustomLogHandler::Init();
    s_OnSetupSuccess = std::move(onSetupSuccess);
    s_OnUninstall = std::move(onUninstall);
    if (s_Instance) {
        return;
    }
    const base::Ref<engine::Node> host = engine::Node::Create("[DebugConsole]");
    host->SetActive(false);
    engine::SceneManager::KeepAcrossLoads(host);
    s_Instance = host->AddComponent<DebugConsoleMain>();
    s_Instance->RegisterCommands(HelpCommand());
    s_Instance->RegisterCommands(ExpressionCommand::Type());
}

DebugConsoleMain& DebugConsoleMain::GetInstance()
{
    if (!s_Instance) {
        throw std::logic_error("Please call init before use");
    }
    return *s_Instance;
}

void DebugConsoleMain::SetupConsole()
{
    if (HasSetup) {
        return;
    }
    m_ComponentsList.emplace();
    const base::Ptr<engine::Template> layout =
        engine::Resources::Load<engine::Template>(std::string(ResFolder) + "/" + kViewName);
    if (!layout) {
        throw std::runtime_error(std::string("the console's view ") + ResFolder + "/" + kViewName + " is missing");
    }
    m_View = engine::Instantiate(layout, GetNode());
    GetNode()->SetActive(true);
    BindView();
    HasSetup = true;
    base::LogInfo("DebugConsole **Setup**");
    if (s_OnSetupSuccess) {
        s_OnSetupSuccess(*this);
    }
}

void DebugConsoleMain::BindView()
{
    const base::Ref<engine::Node> lines = FindBelow(m_View, "Lines");
    const base::Ref<engine::Node> input = FindBelow(m_View, "Input");
    m_Lines = lines ? lines->GetComponent<engine::Text>() : nullptr;
    m_Input = input ? input->GetComponent<engine::InputField>() : nullptr;
    const base::Ref<engine::Node> log = FindBelow(m_View, "Log");
    m_Log = log ? log->GetComponent<engine::ScrollRect>() : nullptr;
    m_Panel = FindBelow(m_View, "Panel");
    if (m_Input) {
        m_Input->OnSubmit.Add(this, [this](const std::string&) { Submit(); });
    }
    if (const base::Ref<engine::Node> run = FindBelow(m_View, "Run")) {
        QEL::UI::UIHelper::AddListener(run, QEL::EventTriggerType::Click, {this, [this] { Submit(); }});
    }
    m_Listener = std::make_unique<base::LogListener>([this](const base::LogMessage& message) { OnLog(message); });
    ShowLines();
}

void DebugConsoleMain::Submit()
{
    if (!m_Input) {
        return;
    }
    const std::string line = m_Input->GetText();
    if (line.empty()) {
        return;
    }
    m_Input->SetText("");
    // The line stands in the log above what it printed.
    base::LogInfo("> " + line);
    ExecuteCommand(line);
}

void DebugConsoleMain::OnLog(const base::LogMessage& message)
{
    if (DebugConsoleRemote::Enabled) {
        DebugConsoleRemote::SendLog(RemoteFrame(message));
    }
    const std::scoped_lock lock(m_LinesLock);
    m_LogLines.emplace_back(message.Text);
    if (m_LogLines.size() > kMaxLines) {
        m_LogLines.erase(m_LogLines.begin());
    }
    m_LinesChanged = true;
}

std::vector<std::string> DebugConsoleMain::LogLines() const
{
    const std::scoped_lock lock(m_LinesLock);
    return m_LogLines;
}

void DebugConsoleMain::ShowLines()
{
    // The latest line stands at the bottom of the view, as in any console.
    if (std::exchange(m_ScrollToEnd, false) && m_Log) {
        m_Log->SetNormalizedPosition(1, 0);
    }
    std::string text;
    {
        const std::scoped_lock lock(m_LinesLock);
        if (!m_LinesChanged && !m_LogLines.empty()) {
            return;
        }
        m_LinesChanged = false;
        // The view shows the latest lines; the whole list stays for LogLines.
        const size_t shown = std::min<size_t>(m_LogLines.size(), 30);
        for (size_t index = m_LogLines.size() - shown; index < m_LogLines.size(); ++index) {
            text += (text.empty() ? "" : "\n") + m_LogLines[index];
        }
    }
    if (m_Lines) {
        m_Lines->SetText(text);
        m_ScrollToEnd = true;
    }
}

void DebugConsoleMain::UninstallConsole()
{
    if (!HasSetup) {
        return;
    }
    if (m_View) {
        engine::Destroy(m_View);
    }
    GetNode()->SetActive(false);
    EndSetup();
    base::LogInfo("DebugConsole **Uninstall**");
    if (s_OnUninstall) {
        s_OnUninstall(*this);
    }
}

void DebugConsoleMain::OnDestroy()
{
    // A next run of the engine in the process finds no console set up, the whole screen for its windows, and sets up
    // a console of its own.
    if (HasSetup && s_Instance.Get() == this) {
        EndSetup();
    }
}

void DebugConsoleMain::EndSetup()
{
    m_Listener.reset();
    m_View = nullptr;
    m_Panel = nullptr;
    QEL::UI::ScreenReserve::SetBottom(0);
    HasSetup = false;
}

void DebugConsoleMain::SetConsoleVisible(bool visible)
{
    if (m_View) {
        if (const base::Ref<engine::Canvas> canvas = m_View->GetComponent<engine::Canvas>()) {
            canvas->SetEnabled(visible);
        }
    }
}

void DebugConsoleMain::RegisterCommands(const ConsoleCommandType& type)
{
    for (const ConsoleMethod& method : type.Methods) {
        if (!method.IsPublic) {
            continue;
        }
        ConsoleRegistry::I().Register(method.Name, method.Item.Info, method.Parameters, method.Function);
        if (method.Item.IsPreset) {
            AddPresetCommandStr(method.Name, method.Item.Info);
        }
        if (method.Item.IsListString) {
            m_ListStrCmds.push_back(method.Name);
        }
    }
}

void DebugConsoleMain::ExecuteCommand(const std::string& command)
{
    const std::vector<std::string> words = base::Split(command, ' ');
    if (words.size() >= 2 && s_Instance) {
        const std::vector<std::string>& listCommands = s_Instance->m_ListStrCmds;
        if (std::ranges::find(listCommands, words[0]) != listCommands.end()) {
            ConsoleRegistry::I().Run({words[0], command.substr(words[0].size() + 1)});
            return;
        }
    }
    ConsoleRegistry::I().Run(words);
}

bool DebugConsoleMain::LogOrSend(const std::string& message)
{
    if (HasSetup) {
        base::LogInfo(message);
        return true;
    }
    if (DebugConsoleRemote::Enabled) {
        DebugConsoleRemote::SendLog(message);
        return true;
    }
    return false;
}

std::vector<base::Ptr<ConsoleComponent>>& DebugConsoleMain::Components()
{
    if (!m_ComponentsList) {
        throw std::logic_error("the console has no components before it is set up");
    }
    return *m_ComponentsList;
}

const std::vector<base::Ptr<ConsoleComponent>>& DebugConsoleMain::Components() const
{
    return const_cast<DebugConsoleMain*>(this)->Components();
}

void DebugConsoleMain::AddConsoleComponent(base::Ptr<ConsoleComponent> component)
{
    Components().push_back(std::move(component));
}

void DebugConsoleMain::ReserveScreen()
{
    const engine::RectTransform* screen = m_View ? engine::RectTransform::Of(*m_View) : nullptr;
    const engine::RectTransform* panel = m_Panel ? engine::RectTransform::Of(*m_Panel) : nullptr;
    const base::Ref<engine::Canvas> canvas = m_View ? m_View->GetComponent<engine::Canvas>() : nullptr;
    float share = 0;
    if (screen && panel && canvas && canvas->Enabled()) {
        // Measured each frame, since the panel follows the screen's size.
        const float bottom = screen->WorldCorners()[0].y;
        const float height = screen->WorldCorners()[1].y - bottom;
        if (height > 0) {
            share = (panel->WorldCorners()[1].y - bottom) / height;
        }
    }
    QEL::UI::ScreenReserve::SetBottom(share);
}

void DebugConsoleMain::Update()
{
    ShowLines();
    ReserveScreen();
    if (m_ComponentsList) {
        for (const base::Ptr<ConsoleComponent>& component : std::vector(*m_ComponentsList)) {
            component->OnUpdate();
        }
    }
}

void DebugConsoleMain::OnGUI()
{
    if (m_ComponentsList) {
        for (const base::Ptr<ConsoleComponent>& component : std::vector(*m_ComponentsList)) {
            component->OnGUIDrawing();
        }
    }
}

} // namespace DebugConosle
