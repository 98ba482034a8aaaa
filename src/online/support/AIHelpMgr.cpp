/*
 * Serves two support services. For the first, `Init` keeps the provider and starts the installed
 * SDK, whose callback sets `m_isAIHelpInited`; `InitUserInfo` then reads the player from the
 * provider, builds `m_FaqInfoMap` and, with that flag set, sends it and starts the polling that
 * reports to `OnAIHelpMessageArrived`. So `Init` comes first, and `InitUserInfo` sends only if it
 * runs after the callback. For the second, the calls of `SDKHelper` other than `Bootstrap` look up
 * their proxy through `HelperFor` and do no more than log when it gives null.
 */
#include "online/support/AIHelpMgr.h"

#include "base/object/Immortal.h"
#include "core/app/ISDKInfoProvider.h"
#include "core/app/PlatformUtil.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Product.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "online/analytics/SDKStatistics.h"
#include "online/entrance/Entrance.h"
#include "online/outside/SupportSdk.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/settings/SDKConfig.h"
#include "sdk/device/Foundation.h"

namespace QEL {

namespace {

/// Empty until the first use, and again once its node is destroyed.
Ref<AIHelpMgr>& TheInstance()
{
    return Immortal<Ref<AIHelpMgr>>();
}

} // namespace

AIHelpMgr& AIHelpMgr::Instance()
{
    // A new component starts with no provider and with `m_isAIHelpInited` false, so after the old
    // one is destroyed `Init` has to run again before anything is sent.
    if (!TheInstance()) {
        const Ref<Node> node = Node::Create("AIHelpRoot", SDKMgr::Root());
        // Without a parent the node would belong to the current scene and go away with it at the
        // next load.
        if (!SDKMgr::Root()) {
            SceneManager::KeepAcrossLoads(node);
        }
        TheInstance() = node->AddComponent<AIHelpMgr>();
    }
    return *TheInstance();
}

void AIHelpMgr::Init(ISDKInfoProvider& provider)
{
    // Only the address is kept, so the provider has to outlive its use here. It is stored before
    // the SDK check, so `InitUserInfo` can describe the player even without an SDK.
    m_CurSdkInfoProvider = &provider;
    SupportSdk* sdk = SupportSdk::Installed().get();
    D::I().Log("aihelp sdk version: {0}", sdk ? sdk->Version() : "none");
    if (!sdk) {
        return;
    }
    sdk->EnableLogging(true);
    // Set before `sdk->Init`, so that readiness reported during that call is not missed.
    sdk->SetOnInitialized({this, &AIHelpMgr::OnAIHelpInitializedCallback});
    const std::string language = GetChoosedLanguage();
    sdk->Init(SDKConfig::AIHelperConfig::Appkey(), SDKConfig::AIHelperConfig::DoMain(), GetAppID(), language);
    D::I().Log("aihelp language: {0}", language);
}

void AIHelpMgr::OnAIHelpInitializedCallback()
{
    D::I().Log("AiHelpMgr.OnAIHelpInitializedCallback set m_isAIHelpInited true");
    m_isAIHelpInited = true;
}

std::vector<std::string> AIHelpMgr::GenPayInfo(float payNum)
{
    // Written as a negation so that NaN counts as unpaid too, along with zero and negative totals.
    if (!(payNum > 0)) {
        return {"unpaid"};
    }
    // The first entry from index 1 whose amount is strictly above the total gives the tier, so the
    // amounts must ascend. Entry 0 is never compared: its label is the answer when no later amount
    // is above the total, and the table must not be empty. With amounts 0, 10 and 50, a total of 9
    // takes the label of 10, a total of 10 that of 50, and a total of 50 that of entry 0.
    const auto& tags = SDKConfig::AIHelperConfig::payTagArray();
    for (size_t i = 1; i < tags.size(); ++i) {
        if (static_cast<float>(tags.at(i).first) > payNum) {
            return {"paid", tags.at(i).second};
        }
    }
    return {"paid", tags.front().second};
}

void AIHelpMgr::InitUserInfo()
{
    // Without a provider these defaults are used, while `m_ServerID` and `m_PayNum` keep what an
    // earlier call read, or zero.
    int64_t playerId = 0;
    std::string name = "undefine";
    int level = 1;
    if (m_CurSdkInfoProvider) {
        playerId = m_CurSdkInfoProvider->GetPlayerID();
        name = m_CurSdkInfoProvider->GetPlayerName();
        m_ServerID = m_CurSdkInfoProvider->GetLastLoginServerID();
        m_PayNum = m_CurSdkInfoProvider->GetPlayerPayTotal();
        level = m_CurSdkInfoProvider->GetMainBuildingLevel();
    }
    D::I().Log("AIHelp OnPlayerInfoReceived:{0} {1} {2} {3}", m_ServerID, playerId, name, m_PayNum);

    const std::string udid = PlatformInfo::I().GetUDID();
    SupportSdk* sdk = SupportSdk::Installed().get();
    // Built before the readiness check, so `FaqInfo` has the current data even when nothing is
    // sent.
    m_FaqInfoMap = Json::Object({
        {"usertags", Json::ArrayOf(GenPayInfo(m_PayNum))},
        {"registration udid", udid},
        {"openudid", udid},
        {"platform", PlatformUtil::GetPlatformName()},
        {"IP", Entrance::ClientIP()},
        {"device_language", static_cast<int>(Device::Profile().Language)},
        {"game_language", LocalizationMgr::CurrentLanguage()},
        {"OS version", ZUB::Foundation::OSVersion()},
        {"stronghold level", level},
        {"payment", m_PayNum},
        {"app_id", SDKConfig::AndroidBundleID()},
        {"user_id", std::to_string(playerId)},
        {"user_name", name},
        {"device_type", platform},
        {"server_ld", m_ServerID},
        {"device model", ZUB::Foundation::GetDeviceModel()},
        {"game version", AppInfos::Version()},
        {"SDK version", sdk ? sdk->Version() : ""},
    });
    // A call that stops here is not repeated once the SDK is ready, since the callback only sets
    // the flag; the caller has to call again.
    if (!m_isAIHelpInited || !sdk) {
        return;
    }
    sdk->UpdateUserInfo({.UserId = std::to_string(playerId),
                         .UserName = name,
                         .ServerId = std::to_string(m_ServerID),
                         .CustomData = BILog::SerializeObject(m_FaqInfoMap)});
    sdk->StartUnreadMessagePolling({this, &AIHelpMgr::OnAIHelpMessageArrived});
}

void AIHelpMgr::ShowFaqs(float payTotal)
{
    D::I().Log("AIHelpSDk ShowFAQs");
    if (SupportSdk* sdk = SupportSdk::Installed().get()) {
        sdk->ShowAllFAQSections(payTotal > 0);
    }
}

void AIHelpMgr::ShowConversation()
{
    if (SupportSdk* sdk = SupportSdk::Installed().get()) {
        sdk->ShowConversation();
    }
}

std::string AIHelpMgr::GetAppID()
{
    return SDKConfig::AIHelperConfig::AppIDAndroid();
}

std::string AIHelpMgr::GetChoosedLanguage()
{
    // The player's own setting wins, and the device's language counts only when that is empty.
    // Either way the code is then looked up in `TranslateMaps`.
    std::string code = Preferences::GetString("LOCALIZATION_LANGUAGE_PLAYER_SETTING");
    if (code.empty()) {
        code = LocalizationMgr::GetLanguage(Device::Profile().Language);
    }
    const auto& maps = LocalizationMgr::TranslateMaps();
    const auto found = maps.find(code);
    return found == maps.end() ? "en" : found->second;
}

bool AIHelpMgr::ISInAIhelp() const
{
    SupportSdk* sdk = SupportSdk::Installed().get();
    // The pointers are tested before their use, so the answer is false before `Init` and without
    // an SDK.
    return m_CurSdkInfoProvider && m_CurSdkInfoProvider->GetGamePlayStatus() && sdk && sdk->IsShowing();
}

void AIHelpMgr::OnAIHelpMessageArrived(int count)
{
    D::I().Log("AiHelpMgr.OnAIHelpMessageArrived set UnreadMsgCount {0}", count);
    // The count replaces the old one and is stored before the listeners run, so they read the same
    // number from `UnreadMsgCount`.
    UnreadMsgCount = count;
    OnAIHelpMsgArrived.Invoke(count);
}

namespace {

Ptr<SDKHelper>& HelperInstance()
{
    static Ptr<SDKHelper> instance;
    return instance;
}

/// The proxy of the mode, or null; and the configuration as JSON, or null.
Helper::Proxy* HelperFor(SDKHelper::Mode mode, const std::string& configData, Json& config)
{
    if (!HelperInstance()) {
        D::Error("SDKHelper Not Support!");
        return nullptr;
    }
    if (IsEditor(Product::kPlatform) || mode != SDKHelper::Mode::Helpshift) {
        return nullptr;
    }
    // Text that is not JSON is logged but does not stop the call: `config` stays as the caller
    // made it, and the proxy is still looked up.
    if (!configData.empty()) {
        if (std::optional<Json> parsed = Json::TryParse(configData)) {
            config = std::move(*parsed);
        } else {
            D::Error("StrToDict Exception: not JSON args: {0}", configData);
        }
    }
    return Helper::Proxy::P(mode);
}

} // namespace

void SDKHelper::Bootstrap()
{
    // A repeated call makes no second plug-in and keeps the first one registered.
    if (HelperInstance()) {
        SDKMgr::KeepRegistered(HelperInstance());
        return;
    }
    try {
        auto instance = New<SDKHelper>();
        instance->Order = 4;
        instance->IdentifyID = "SDKHelper";
        if (!SDKMgr::RegisterSDK(instance)) {
            D::I().Warning("SDKHelper Bootstrap Faild!");
            return;
        }
        // Stored only after registration succeeds, so after a failure `HelperFor` still gives null
        // and a later `Bootstrap` tries again.
        HelperInstance() = instance;
    } catch (const std::exception&) {
        // The application's load goes on without the plug-in.
        D::I().Warning("SDKHelper Bootstrap Faild!");
    }
}

void SDKHelper::Init(Mode mode, const std::string& appkey, const std::string& domainName, const std::string& appid,
                     const std::string& configData, bool debugMode)
{
    D::I().Log("SDKHelper Init with mode: {0} debugMode: {1}", mode, debugMode);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, configData, config)) {
        proxy->Init(appkey, domainName, appid, config, debugMode);
    }
}

void SDKHelper::Login(Mode mode, const std::string& userID, const std::string& userName, const std::string& userEmail)
{
    D::I().Log("SDKHelper Login with mode: {0} userID: {1} userName: {2} userEmail: {3}", mode, userID, userName,
               userEmail);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, "", config)) {
        proxy->Login(userID, userName, userEmail);
    }
}

void SDKHelper::Logout(Mode mode)
{
    D::I().Log("SDKHelper Logout with mode: {0}", mode);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, "", config)) {
        proxy->Logout();
    }
}

void SDKHelper::ShowFAQSection(Mode mode, const std::string& sectionPublishId, const std::string& configData)
{
    D::I().Log("ShowFAQSection mode: {0}", mode);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, configData, config)) {
        proxy->ShowFAQSection(sectionPublishId, config);
    }
}

void SDKHelper::ShowSingleFAQ(Mode mode, const std::string& questionPublishId, const std::string& configData)
{
    D::I().Log("ShowSingleFAQ mode: {0}", mode);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, configData, config)) {
        proxy->ShowSingleFAQ(questionPublishId, config);
    }
}

void SDKHelper::SetSDKLanguage(Mode mode, const std::string& locale)
{
    D::I().Log("SetSDKLanguage mode: {0} locale: {1}", mode, locale);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, "", config)) {
        proxy->SetSDKLanguage(locale);
    }
}

void SDKHelper::ShowFAQs(Mode mode, const std::string& configData)
{
    D::I().Log("configData: {0}", configData);
    // This parse serves the log alone, where text that is not JSON shows as empty; `HelperFor`
    // parses it again for the proxy.
    const std::optional<Json> read = Json::TryParse(configData);
    D::I().Log("data: {0}", read ? read->Dump() : "");
    D::I().Log("ShowFAQs mode: {0}", mode);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, configData, config)) {
        proxy->ShowFAQs(config);
    }
}

void SDKHelper::ShowConversation(Mode mode, const std::string& configData)
{
    D::I().Log("ShowConversation mode: {0}", mode);
    Json config;
    if (Helper::Proxy* proxy = HelperFor(mode, configData, config)) {
        proxy->ShowConversation(config);
    }
}

} // namespace QEL
