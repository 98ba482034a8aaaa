#include "script/tips/MessageMgrEx.h"

#include "core/localization/LocalizationMgr.h"
#include "engine/tasks/MainThread.h"
#include "protocol/registry/PType.h"
#include "script/tips/FloatTips.h"
#include "ui/helpers/Texts.h"

namespace Q7::ScriptCore {

namespace {

/// Shown after a code that has no text, where only testers see it.
constexpr std::string_view kTestOnly = "(此消息仅测试环境出现)";

void ShowTip(int errorCode)
{
    const std::string key = QEL::UI::UIHelper::ErrCodeToLocalizationKey(errorCode);
    if (QEL::LocalizationMgr::HasKey(key, -1)) {
        FloatTips::I().FloatMsg(QEL::LocalizationMgr::Get(key, ""), FloatTips::TipsType::Normal);
    } else if (MessageMgrEx::HasDebugConsole && MessageMgrEx::HasDebugConsole()) {
        FloatTips::I().FloatMsg(QEL::LocalizationMgr::Get(key, "") + std::string(kTestOnly),
                                FloatTips::TipsType::Normal);
    }
}

} // namespace

void MessageMgrEx::Init()
{
    // A start after another in the same process, as a test's, replaces the listener: each code makes one tip.
    static CallbackId listening;
    cspb::PType::OnMessageGotErrorCode().Remove(listening);
    listening = cspb::PType::OnMessageGotErrorCode().Add([](int32_t errorCode, std::string_view typeName) {
        LocalizeAckErrorCodeAndShowItByFloatTips(errorCode, std::string(typeName));
    });
}

void MessageMgrEx::LocalizeAckErrorCodeAndShowItByFloatTips(int errorCode, const std::string& /*typeName*/)
{
    engine::MainThread::Post([errorCode] { ShowTip(errorCode); });
}

} // namespace Q7::ScriptCore
