#pragma once

#include "base/containers/OrderedMap.h"
#include "devtools/gm/GmDeclarations.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Gm {

using QEL::Gm::Runtime::GmDelegate;
using QEL::Gm::Runtime::GmResult;

/// The server's GM commands: the list that it gives for "help", shown as buttons and in the GM window.
class GmButton final : public base::Object
{
public:
    static constexpr const char* GmBtnPrefix = "服务器gm";
    static constexpr const char* GmBtnServerInnerGm = "服务器内置gm";
    /// How long the panel waits for the server's list.
    static constexpr float kHelpTimeout = 10;

    struct CmdMeta
    {
        std::string CmdName;
        std::vector<std::string> Args;
        std::string ModName;
        std::string ShowStr;
    };

    /// A line "name|a:b c:d|module/text" of the help answer; none for a line of fewer than three pieces.
    static std::optional<CmdMeta> ParseCmdStr(const std::string& line);
    static std::vector<std::string> ParseGmArgs(const std::string& text);
    /// Sends a command line to the server, unrecorded.
    static void SendGm(std::vector<std::string> args);
    /// Sends the command with its values and keeps the line in the GM window's history.
    static void ExecuteCommand(const std::string& cmdName, const std::vector<std::string>& paras = {});
    /// The button path of a command of the list.
    static std::string PathOf(const CmdMeta& meta);

    engine::Task<> CommandInput();
    engine::Task<> CommandList();
    /// Asks for the list once; gives up without it after kHelpTimeout seconds.
    engine::Task<> EnsureCmdMetas();

private:
    std::optional<base::OrderedMap<std::string, CmdMeta>> m_CmdMetaDic;
    std::vector<GmDelegate> m_ListButtons;
};

} // namespace Q7::ScriptGame::Gm
