#include "script/startup/CommonUIProxy.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/tasks/Wait.h"
#include "script/startup/BootMessage.h"
#include "script/tips/FloatTips.h"

#include <memory>
#include <stdexcept>

namespace Q7::ScriptCore {
namespace {

Task<> WaitUntilSet(std::shared_ptr<bool> flag)
{
    while (!*flag) {
        co_await NextFrame();
    }
}

} // namespace

Task<BtnType> CommonUIProxy::ShowMessage(std::string content, std::string title, bool /*isForBoot*/, BtnType /*cancel*/,
                                         BtnType /*ok*/)
{
    // Every caller asks for the boot form; the other form has no box of its own, so it shows the same one.
    const auto clicked = std::make_shared<bool>(false);
    if (!BootMessage::I()) {
        // The box wakes with the first scene, which is still waking when the boot fails at its very first step.
        co_await NextFrame();
    }
    const Ref<BootMessage> box = BootMessage::I();
    if (!box) {
        throw std::runtime_error("The boot message box is missing");
    }
    box->ShowMessage(MsgBoxType::OneNoClose, std::move(title), std::move(content),
                     MsgBoxBtnParam{.str = LocalizationMgr::Get("LC_MENU_confirm_cap"),
                                    .func = [clicked](const std::string&) { *clicked = true; }},
                     std::nullopt, ButtonColorGroup::Default);
    co_await WaitUntilSet(clicked);
    co_return BtnType::Ok;
}

Task<BtnType> CommonUIProxy::InternalError(std::string error, BtnType quit, BtnType retry)
{
    LogError("InternalError: error = " + error);
    // The box stays until the player presses its button; the caller goes on at once. The player reads the key's text,
    // and the key stands only in the log.
    std::string words = LocalizationMgr::Get(error);
    m_ShownError = words;
    static_cast<void>(ShowError(std::move(words), quit, retry));
    co_return BtnType::Retry;
}

Task<> CommonUIProxy::ShowError(std::string words, BtnType quit, BtnType retry)
{
    const int shown = ++m_ShownErrors;
    co_await ShowMessage(std::move(words), LocalizationMgr::Get("prompt_title"), true, quit, retry);
    // Read: a later prompt says its own words. A later error's words stay.
    if (shown == m_ShownErrors) {
        m_ShownError.reset();
    }
}

void CommonUIProxy::FloatTips(std::string msg, float seconds)
{
    LogError(Format("FloatTips: msg = {0}, time = {1}", msg, seconds));
    FloatTips::I().FloatMsg(std::move(msg), FloatTips::TipsType::Normal, FloatTips::kDefaultDisplayKey);
}

Task<BtnType> CommonUIProxy::AppForceUpdate(BtnType /*quit*/, BtnType /*ok*/)
{
    LogError("AppForceUpdate");
    co_return BtnType::Ok;
}

Task<BtnType> CommonUIProxy::ResourceUpdate(std::string msg, BtnType /*quit*/, BtnType /*retry*/)
{
    LogError("ResourceUpdate: msg = " + msg);
    co_return BtnType::Ok;
}

Task<> CommonUIProxy::AccountBanned(int64_t endTime)
{
    LogError(Format("AccountBanned: endTime = {0}", endTime));
    co_return;
}

Task<> CommonUIProxy::DeviceBanned(int64_t endTime)
{
    LogError(Format("DeviceBanned: endTime = {0}", endTime));
    co_return;
}

Task<> CommonUIProxy::AccountAlreadyBind(BtnType /*ok*/)
{
    LogError("AccountAlreadyBind");
    co_return;
}

Task<> CommonUIProxy::ServerMaintenance(int64_t /*endTime*/, std::string /*msg*/, BtnType /*quit*/)
{
    LogError("ServerMaintenance");
    co_return;
}

Task<> CommonUIProxy::OtherDeviceLogin(BtnType /*retry*/)
{
    LogError("OtherDeviceLogin");
    co_return;
}

// The three below are ordinary steps of a healthy game: a purchase masks the screen while the store works, a reconnect
// masks it until the player is back, and one that failed asks before its restart, which this proxy answers itself.
// What failed has said so where it failed; these lines only tell that the proxy had nothing to show.

Task<BtnType> CommonUIProxy::RecconectConfirm(BtnType /*cancel*/, BtnType /*ok*/)
{
    LogInfo("RecconectConfirm");
    co_return BtnType::Ok;
}

void CommonUIProxy::ShowLoadingMask()
{
    LogInfo("ShowLoadingMask");
}

void CommonUIProxy::HideLoadingMask()
{
    LogInfo("HideLoadingMask");
}

} // namespace Q7::ScriptCore
