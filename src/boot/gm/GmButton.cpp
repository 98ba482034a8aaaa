/*
 * Turns the server's list of GM commands into buttons or an input window, and sends a chosen
 * command back as a GM request. Both routes first await one cached table, filled from the answer
 * to a "help" request, and do nothing if it is still missing. The answer is parsed line by line
 * into name, arguments and display path.
 */
#include "boot/gm/GmButton.h"

#include "base/text/Strings.h"
#include "base/text/Utf.h"
#include "boot/gm/UIGM.h"
#include "core/log/D.h"
#include "devtools/gm/GmSystem.h"
#include "devtools/syntax/Lexer.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "protocol/messages/player.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Gm {

using QEL::Gm::Runtime::GmMethod;
using QEL::Gm::Runtime::GmParameter;
using QEL::Gm::Runtime::GmSystem;
using Values = std::vector<std::string>;

void GmButton::SendGm(std::vector<std::string> args)
{
    cspb::GMReq request;
    request.args = std::move(args);
    QEL::MessageMgr::Send(request, false);
}

std::optional<GmButton::CmdMeta> GmButton::ParseCmdStr(const std::string& line)
{
    // "addasset|id:1 num:5|Item/Add" gives the name addasset, the arguments "id:1" and "num:5",
    // the module Item and the text Add. Pieces after the third are ignored.
    const std::vector<std::string> pieces = base::Split(line, '|');
    if (pieces.size() < 3) {
        return std::nullopt;
    }
    CmdMeta meta{.CmdName = base::Trim(pieces[0]), .Args = ParseGmArgs(base::Trim(pieces[1]))};
    const std::string shown = base::Trim(pieces[2]);
    // Only the first slash divides, so "A/B/C" gives the module A and the text "B/C".
    if (const size_t slash = shown.find('/'); slash != std::string::npos) {
        meta.ModName = shown.substr(0, slash);
        meta.ShowStr = shown.substr(slash + 1);
    } else {
        meta.ShowStr = shown;
    }
    return meta;
}

namespace {

/// A character of a word: a letter of any script, a digit or "_".
bool IsWordCharacter(char16_t c)
{
    return c == u'_' || (c >= u'0' && c <= u'9') || Xpron::Syntax::IsLetter(c);
}

} // namespace

std::vector<std::string> GmButton::ParseGmArgs(const std::string& text)
{
    // Every "word:word" from left to right; the words may be of any script, as the server names them.
    const std::u16string units = base::ToUtf16(text);
    const auto wordEnd = [&units](size_t from) {
        while (from < units.size() && IsWordCharacter(units[from])) {
            ++from;
        }
        return from;
    };
    std::vector<std::string> arguments;
    for (size_t start = 0; start < units.size();) {
        const size_t colon = wordEnd(start);
        const size_t end = colon > start && colon < units.size() && units[colon] == u':' ? wordEnd(colon + 1) : colon;
        // True when no colon follows the word, or no word follows the colon. In "id:1 num:" the
        // first pair is kept and "num:" is dropped.
        if (end <= colon + 1) {
            // At a character outside a word, colon equals start; the step of one keeps the loop
            // from standing still.
            start = std::max(colon, start + 1);
            continue;
        }
        arguments.push_back(base::ToUtf8(std::u16string_view(units).substr(start, end - start)));
        start = end;
    }
    return arguments;
}

std::string GmButton::PathOf(const CmdMeta& meta)
{
    return std::string(GmBtnPrefix) + "/" + (meta.ModName.empty() ? GmBtnServerInnerGm : meta.ModName) + "/" +
           meta.ShowStr;
}

void GmButton::ExecuteCommand(const std::string& cmdName, const std::vector<std::string>& paras)
{
    Values args{cmdName};
    args.insert(args.end(), paras.begin(), paras.end());
    SendGm(args);
    UIGM::AddGmHistory(paras.empty() ? cmdName : cmdName + " " + base::Join(" ", paras));
}

engine::Task<> GmButton::EnsureCmdMetas()
{
    // While another GM request is pending, this returns without a table, which is why the callers
    // test it again.
    if (m_CmdMetaDic || QEL::MessageMgr::IsSending<cspb::GMReq>()) {
        co_return;
    }
    cspb::GMReq request;
    request.args = {"help"};
    const Ptr<cspb::GMAck> answer =
        co_await QEL::MsgProcessing::Wait<cspb::GMAck>(QEL::MessageMgr::Send(request, true), kHelpTimeout);
    if (!answer) {
        // Clears the pending mark, so that the test at the top does not turn away the next
        // attempt.
        QEL::MessageMgr::CleanSendingState<cspb::GMReq>();
        QEL::D::I().Warning("the server gave no GM command list within {0} s", kHelpTimeout);
        co_return;
    }
    // Another call may have filled the table during the wait, and emplace would discard its
    // entries.
    if (!m_CmdMetaDic) {
        m_CmdMetaDic.emplace();
    }
    for (const std::string& line : base::Split(answer->strRet, '\n')) {
        // Of several lines with the same command name, the first is kept.
        if (std::optional<CmdMeta> meta = ParseCmdStr(line); meta && !m_CmdMetaDic->contains(meta->CmdName)) {
            m_CmdMetaDic->try_emplace(meta->CmdName, *meta);
        }
    }
}

engine::Task<> GmButton::CommandList()
{
    co_await EnsureCmdMetas();
    if (!m_CmdMetaDic) {
        co_return;
    }
    for (const auto& [name, meta] : *m_CmdMetaDic) {
        // Copied into the closure, so the button does not depend on the table's entry.
        const std::string command = meta.CmdName;
        std::vector<GmParameter> parameters;
        if (!meta.Args.empty()) {
            parameters.push_back({"args", std::nullopt});
        }
        const auto method = GmMethod::Make(
            "ExecuteCommand", parameters,
            [command](base::Object*, Values& values) {
                ExecuteCommand(command, values);
                return GmResult();
            },
            !meta.Args.empty());
        const GmDelegate button{nullptr, method};
        m_ListButtons.push_back(button);
        GmSystem::I().AddButton(PathOf(meta), button, meta.Args, true);
    }
}

engine::Task<> GmButton::CommandInput()
{
    co_await EnsureCmdMetas();
    if (!m_CmdMetaDic) {
        co_return;
    }
    // The window gets its own copy of names, texts and arguments, in the table's order.
    const Ptr<UIGmData> data = New<UIGmData>();
    for (const auto& [name, meta] : *m_CmdMetaDic) {
        data->Cmds.push_back({{meta.CmdName, meta.ShowStr}, meta.Args});
    }
    QEL::UI::WndMgr::Show<UIGM>(data);
    GmSystem::I().CloseGmPanel();
}

} // namespace Q7::ScriptGame::Gm
