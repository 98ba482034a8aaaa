#include "online/login/LLogin.h"

#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "core/app/GameApp.h"
#include "core/app/PlatformUtil.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Preferences.h"
#include "net/connection/GameServer.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "net/socket/NetUtils.h"
#include "online/analytics/SDKAnalytics.h"
#include "online/analytics/SDKStatistics.h"
#include "online/entrance/Entrance.h"
#include "online/handler/SDKHandler.h"
#include "online/login/LoginAuthType.h"
#include "online/login/LoginEvents.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "protocol/messages/login.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/VXOpenUDID.h"

namespace QEL {
namespace {

/// Tells the player and the statistics of an address that cannot be used, and answers as a failed connection.
void RejectGateway(const std::string& address, const Action<SocketError>& callback)
{
    if (const Ref<GameApp> app = GameApp::I(); app && app->HasUIProxy()) {
        app->UIProxy().InternalError("LE_Wrong_Gate_Addr", BtnType::Quit, BtnType::Retry);
    }
    if (SDKStatistics* statistics = SDKHandler::Statistics()) {
        const std::string prefix = address.empty() ? "null_address" : address;
        statistics->TraceApplicationLog("Login_WrongGateAddr", prefix + "@" + Entrance::RawEntranceJson());
    }
    callback(SocketError::NotConnected);
}

} // namespace

const std::vector<LLogin::Platform>& LLogin::AvailableLoginPlatforms()
{
    static const std::vector<Platform> platforms{Platform::Facebook, Platform::GooglePlusV3};
    return platforms;
}

void LLogin::Init()
{
    MessageMgr::RegisterMsg(this, &LLogin::OnLoginAck);
    m_LoginInfo.emplace();
    m_AccountBoundPlatforms.emplace();
    m_FirstPlayerId = 0;
}

void LLogin::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    // A restart logs in afresh: until then no one is logged in.
    m_IsLogin = false;
    m_LoginAck = nullptr;
    m_UserInfo.reset();
}

void LLogin::ConnectGateway(Action<SocketError> callback)
{
    std::string address = AppInfos::SelectIpAndGateway();
    if (address.empty()) {
        address = Entrance::GetEntranceText("gate_addr");
    }
    if (address.empty()) {
        D::Error("[LLogin] Connect gateway gateAddress is null");
        RejectGateway(address, callback);
        return;
    }
    D::I().Log("[LLogin] Connect gateway {0}", address);
    const std::vector<std::string> pieces = Split(address, ':');
    if (pieces.size() != 2) {
        D::Error("[LLogin] Invalid gateway address: {0}", address);
        RejectGateway(address, callback);
        return;
    }
    const int port = Parse<int>(pieces[1]);
    GameServer::I().Connect(pieces[0], port, std::move(callback));
}

Task<std::optional<int>> LLogin::RequestRecommendServer()
{
    const cspb::ServersReq request;
    MessageMgr::Send(request);
    const Ptr<cspb::ServersAck> ack =
        co_await MsgProcessing::Wait<cspb::ServersAck>(request, static_cast<float>(TimeoutThreshold));
    if (!ack) {
        co_return std::nullopt;
    }
    for (const Ptr<importerdef::Server>& server : ack->servers) {
        if (server && server->isRecommend) {
            co_return server->serverID;
        }
    }
    co_return 0;
}

bool LLogin::Login()
{
    const Ptr<AuthCallBack>& auth = SDKHandler::AuthInfo();
    if (!auth) {
        throw std::logic_error("the game log-in needs the SDK's log-in first");
    }
    return LoginInternal(false, LoginAction::LoginCharacter, auth->SelectedCharacterId, auth->SelectedServerId);
}

bool LLogin::LoginInternal(bool /*firstTime*/, LoginAction /*action*/, int64_t playerID, int serverID)
{
    m_LoginInfo->loginAction = LoginAction::LoginCharacter;
    m_LoginInfo->playerID = playerID;
    m_LoginInfo->serverID = serverID;
    LoginCharacter();
    return true;
}

void LLogin::LoginCharacter()
{
    const Ptr<AuthCallBack>& auth = SDKHandler::AuthInfo();
    if (!auth) {
        throw std::logic_error("the game log-in needs the SDK's log-in first");
    }
    cspb::LoginReq request;
    request.accountToken = auth->Data.access_token;
    request.accountID = SDKHandler::GetAccountID();
    request.jwt = auth->Data.jwt;
    request.serverID = Parse<int32_t>(auth->SelectedCharacter.ServerId);
    // Player ids are 64 bits wide, unlike server ids.
    request.playerID = Parse<int64_t>(auth->SelectedCharacter.CharacterId);
    request.cInfo = New<cspb::ClientInfo>(GetClientInfo());
    MessageMgr::Send(request);
}

cspb::ClientInfo LLogin::GetClientInfo()
{
    cspb::ClientInfo info;
    info.payType = "gplay";
    info.openUDID = PlatformInfo::I().GetUDID();
    info.platform = PlatformUtil::GetPlatformName();
    info.bundleID = AppInfos::BundleID();
    info.version = AppInfos::Version();
    info.osVersion = ZUB::Foundation::OSVersion();
    info.deviceName = ZUB::Foundation::GetDeviceModel();
    info.publisherChannel = std::to_string(PlatformUtil::GetPublishChannelCode());
    info.localCountry = GetLocaleCountryCode();
    info.localLanguage = LocalizationMgr::CurrentLanguage();
    info.deviceState = "0";
    info.isSimulator = 0;
    info.IP = Entrance::ClientIP();
    info.idfa = ZUB::Foundation::IOSAdvertisingID();
    info.idfv = ZUB::Foundation::IOSVendorID();
    info.googleAid = PlatformInfo::GetGoogleAID();
    info.androidID = PlatformInfo::GetAndroidID();
    info.deviceID = ZUB::VXOpenUDID::GetDeviceUniqueIdentifier();
    info.macAddr = NetUtils::GetMacAddress();
    info.latitude = ZUB::Foundation::Latitude();
    info.longitude = ZUB::Foundation::Longitude();
    info.altitude = ZUB::Foundation::Altitude();
    info.networkType = ZUB::Foundation::CurrentNetworkName();
    info.thirdPartDeviceID = SDKAnalytics::GetADID(SDKAnalytics::Mode::Adjust).value_or("");
    info.build = std::string(AppInfos::BuildVersionCode);
    info.deviceToken = SDKHandler::I().DevicePushToken;
    info.deviceType = SDKHandler::I().DevicePushType;
    info.UserName = I().GetLoginUserID();
    return info;
}

LoginUserData LLogin::GetAnonymousLoginUserData()
{
    return {.loginType = SDKLoginType::Unknown,
            .passport = PlatformInfo::I().GetUDID(),
            .password = AnonymousAccountToken()};
}

std::string LLogin::AnonymousAccountToken()
{
    return ClientSettings::Current().AnonymousPassword;
}

void LLogin::OnLoginAck(const Ptr<cspb::LoginAck>& ack)
{
    m_LoginAck = ack;
    const TEventLoginResult result{
        .IsSucceed = ack->errCode == 0, .ErrorCode = ack->errCode, .ExpireTs = 0, .SceneId = ack->citySceneCfgID};
    if (ack->errCode != 0) {
        D::Error("Login failed: {0}", ack->errCode);
        EventMgr::I().FireEvent(this, result);
        return;
    }
    m_IsLogin = true;
    if (m_LoginInfo) {
        m_LoginInfo->playerID = ack->playerID;
    }
    EventMgr::I().FireEvent(this, result);

    SDKHandler::I().AddSessionCallbackParameter(PlatformInfo::I().GetUDID(), std::to_string(ack->playerID));
    SDKHandler::I().TraceLogin();
    SDKHandler::FindAccountBondPlatforms([](bool success, const std::set<Platform>& platforms) {
        if (!success) {
            D::Error("Failed to find account");
            return;
        }
        m_AccountBoundPlatforms = platforms;
    });
}

void LLogin::SetLoginAccountInfo(const std::string& loginType, const std::string& userID)
{
    SetLoginType(loginType);
    m_LoginInfo->userID = userID;
}

std::string LLogin::LoginType() const
{
    return m_LoginInfo ? m_LoginInfo->loginType : LoginInfo::GetLastLoginType();
}

void LLogin::SetLoginType(const std::string& type)
{
    if (m_LoginInfo) {
        m_LoginInfo->SetLoginType(type, true);
    } else {
        Preferences::SetString(LoginInfo::LastLoginTypePrefKey, type);
    }
}

std::string LLogin::LastLoginType()
{
    return LoginInfo::GetLastLoginType();
}

int LLogin::GetLoginServerID() const
{
    return m_LoginInfo ? m_LoginInfo->serverID : 0;
}

std::string LLogin::GetLoginUserID()
{
    if (m_LoginInfo && !m_LoginInfo->userID.empty()) {
        return m_LoginInfo->userID;
    }
    return PlatformInfo::I().GetUDID();
}

std::string LLogin::GetLocaleCountryCode()
{
    if (std::optional<std::string> code = Entrance::GetEntranceInfo("iso_code")) {
        return *code;
    }
    return ZUB::Foundation::LocaleCountryCode();
}

void LLogin::BindAccount(Platform platform)
{
    SDKHandler::BindAccount(platform, {this, &LLogin::OnBindAccount});
}

void LLogin::OnBindAccount(Platform platform, ZUB::AuthV3CallbackCode code, const std::string& message,
                           const std::string& data)
{
    using Code = ZUB::AuthV3CallbackCode;
    if (code == Code::AUTH_SUCCESS) {
        if (m_AccountBoundPlatforms) {
            m_AccountBoundPlatforms->insert(platform);
        }
        SetLoginType(LoginAuthType::ToString(platform));
        D::I().Log("Bind account succeed");
        EventMgr::I().FireEvent(this, TEventPlayerAccountBinding{.Code = code, .Msg = message});
        return;
    }
    if (code == Code::AUTH_HAS_CHARACTER || code == Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS) {
        AskToSwitch(platform);
        return;
    }
    D::Error("Failed to bind account, msg:{0} data:{1}", message, data);
    EventMgr::I().FireEvent(this, TEventPlayerAccountBinding{.Code = code, .Msg = message});
}

Task<> LLogin::AskToSwitch(Platform platform)
{
    if (const Ref<GameApp> app = GameApp::I(); app && app->HasUIProxy()) {
        co_await app->UIProxy().AccountAlreadyBind(BtnType::Ok);
    }
    SwitchPlatformAccount(platform);
}

bool LLogin::IsAccountLinked(Platform platform)
{
    return m_AccountBoundPlatforms && m_AccountBoundPlatforms->contains(platform);
}

bool LLogin::IsAccountLinkedAnyPlatform()
{
    if (!m_AccountBoundPlatforms) {
        return false;
    }
    return std::ranges::any_of(*m_AccountBoundPlatforms,
                               [](Platform platform) { return platform != Platform::Anonymous; });
}

void LLogin::SwitchPlatformAccount(Platform platform)
{
    SDKHandler::I().Logout();
    SetLoginType(LoginAuthType::ToString(platform));
    Preferences::Save();
    if (const Ref<GameApp> app = GameApp::I()) {
        app->Restart();
    }
    EventMgr::I().FireEvent(this, TEventServersUpdate{});
}

void LLogin::Logout()
{
    if (m_AccountBoundPlatforms) {
        m_AccountBoundPlatforms->clear();
    }
    m_IsLogin = false;
}

void LLogin::LogoutAccount()
{
    D::I().Log("Logout account");
    SDKHandler::I().Logout();
    SetAccountLogoutFlag(true);
    if (const Ref<GameApp> app = GameApp::I()) {
        app->Restart();
    }
}

void LLogin::SetAccountLogoutFlag(bool loggedOut)
{
    Preferences::SetInt(LogoutAccountKey, loggedOut ? 1 : 0);
    Preferences::Save();
}

bool LLogin::IsAccountLogout()
{
    return Preferences::GetInt(LogoutAccountKey, 0) == 1;
}

std::string LLogin::GetFirstName()
{
    constexpr int64_t kTicksPerSecond = 10'000'000;
    const int64_t seconds = Clock::Now().Ticks() / kTicksPerSecond;
    return std::string(m_LoginUsernameTempPf) + std::to_string(seconds % 100'000'000);
}

} // namespace QEL
