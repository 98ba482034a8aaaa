/*
 * Shows two kinds of server message as floating text; `SetActive` both subscribes to them and
 * drops them again.
 */
#include "boot/modules/TipMgr.h"

#include "config/tables/common.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "script/tips/FloatTips.h"

namespace Q7::ScriptGame {

using QEL::D;
using QEL::MessageMgr;
using ScriptCore::FloatTips;

void TipMgr::SetActive(bool active)
{
    m_IsActive = active;
    if (!active) {
        // Both handlers were registered with `this` as their owner, so one call drops them
        // together.
        MessageMgr::UnregisterMsg(this);
        return;
    }
    MessageMgr::RegisterMsg(this, &TipMgr::OnTipNtf);
    MessageMgr::RegisterMsg(this, &TipMgr::OnServerLogNtf);
}

void TipMgr::OnTipNtf(const cspb::TipNtf& ntf)
{
    std::string text;
    // An id without a row leaves the text empty, and the empty text still goes to `FloatMsg`.
    if (const base::Ptr<XCfg::Tip> row = XCfg::Tip::I().Get(ntf.messageID)) {
        text = QEL::LocalizationMgr::ToLocalization(row->Content, "");
    }
    FloatTips::I().FloatMsg(std::move(text), FloatTips::TipsType::Normal);
}

void TipMgr::OnServerLogNtf(const cspb::ServerLogNtf& ntf)
{
    const std::string text = base::Format("[服务器日志]{0}", ntf.logMsg);
    if (ntf.level == "debug" || ntf.level == "info") {
        // The line goes in as an argument of "{0}", so braces in the server's text are not read as
        // placeholders.
        D::I().Log("{0}", text);
    } else if (ntf.level == "warn") {
        D::I().Warning("{0}", text);
    } else if (ntf.level == "error") {
        D::Error("{0}", text);
    }
    FloatTips::I().FloatMsg(text, FloatTips::TipsType::Normal);
}

} // namespace Q7::ScriptGame
