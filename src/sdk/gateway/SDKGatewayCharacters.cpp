#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/platform/Device.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

// The gateway's requests about the account's characters.

namespace ZUB {
namespace {

using ServerName = Names::ServerName;
using Method = SDKCore::Method;

constexpr const char* kNoAccount = "AccountID 和 AccountName 不能同时为空,必须有一个参数";

std::string Decimal(float value)
{
    return Format("{0}", value);
}

} // namespace

void SDKGateway::CharacterAuthorize(const std::string& characterID, const std::string& scope,
                                    const GatewayCallback& callBack, bool needCharacterIDs,
                                    const std::optional<std::string>& deviceID)
{
    SdkLog("Gateway CharacterAuthorize");
    JsonObject param;
    param["current_character_id"] = characterID;
    param["need_character_ids"] = needCharacterIDs ? "true" : "false";
    param["scope"] = scope;
    param["device_id"] = deviceID ? *deviceID : Device::UniqueId();
    param["bundle_id"] = Foundation::BundleIdentifier();
    param["extra_info"] = GetLogExtraInfo();
    SdkLog("Gateway CharacterAuthorize...start request");
    SDKCore::ZUBAccountRequest(ServerName::GateWay, "/authorize/character", Method::Post, std::move(param),
                               [callBack](bool success, const std::string& message, const std::string& content) {
                                   SdkLog("Gateway CharacterAuthorize...request finished, success:{0}, message:{1}",
                                          success, message);
                                   CommonUtil::InitLogHeartBeat();
                                   callBack(success, message, content);
                               });
}

void SDKGateway::CharacterCreate(const std::string& accountID, const std::string& serverID,
                                 const GatewayCallback& callBack, const std::string& metaInfo)
{
    JsonObject param;
    param["account_id"] = accountID;
    param["server_id"] = serverID;
    if (!metaInfo.empty()) {
        param["meta_info"] = metaInfo;
    }
    SDKCore::ZUBAccountRequest(ServerName::GateWay, "/character/create", Method::Post, std::move(param), callBack);
}

void SDKGateway::CharacterList(const std::string& accountID, const GatewayCallback& callBack,
                               const std::string& accountName)
{
    if (accountID.empty() && accountName.empty()) {
        callBack(false, kNoAccount, "");
        return;
    }
    JsonObject param;
    if (!accountID.empty()) {
        param["account_id"] = accountID;
    } else {
        param["account_name"] = accountName;
    }
    SDKCore::ZUBAccountRequest(ServerName::GateWay, "/characters", Method::Post, std::move(param), callBack);
}

void SDKGateway::CharacterQueryOrCreate(const GatewayCallback& callback, JsonObject clientInfo)
{
    JsonObject param;
    for (const auto& [key, value] : clientInfo) {
        if (key != "client_id") {
            param[key] = value.Text();
        }
    }
    SDKCore::ZUBAccountRequest(ServerName::GateWay, "/characters/query/or/create", Method::Get, std::move(param),
                               callback);
}

void SDKGateway::SwitchCharacter(const std::string& serverId, const std::string& characterId,
                                 const GatewayCallback& callBack)
{
    if (!characterId.empty()) {
        CharacterAuthorize(characterId, "auth,pay,message", callBack);
    } else if (!serverId.empty()) {
        CharacterCreate(V3SDKManager::Instance().AccountId(), serverId, callBack);
    } else {
        callBack(false, "serverId and characterId cannot both be empty and must have a value", "");
    }
}

void SDKGateway::BindCharacterList(const std::string& accountID, const std::string& accesstoken,
                                   const GatewayCallback& callBack, const std::string& accountName)
{
    if (accountID.empty() && accountName.empty()) {
        callBack(false, kNoAccount, "");
        return;
    }
    TextMap form{{"access_token", accesstoken}};
    if (!accountID.empty()) {
        form["account_id"] = accountID;
    } else {
        form["account_name"] = accountName;
    }
    Http2::Post(Names::SharedInstance().GetServerUrl(ServerName::GateWay) + "/characters", ServerName::GateWay, form,
                callBack);
}

void SDKGateway::SubmitCharacterInfo(int type, const SDKCharacterInfo& characterInfo)
{
    ZubSdk::SubmitRoleInfo(type, characterInfo.CharacterId, characterInfo.NickName, characterInfo.CharacterLevel,
                           characterInfo.CharacterCreateTime, characterInfo.ServerId, characterInfo.ZoneName);
}

std::string SDKGateway::GetLogExtraInfo()
{
    try {
        const SDKAuthInitparameter* param = SDKAuth::GetSDKAuthInitialedParameter();
        if (!param) {
            return "";
        }
        return Json::Object({
                                {"pf_open_udid", Foundation::GetUDID()},
                                {"open_udid", param->Udid},
                                {"platform", Foundation::PlatformName()},
                                {"bundle_id", Foundation::BundleIdentifier()},
                                {"app_version", Foundation::AppVersion()},
                                {"os_version", Foundation::OSVersion()},
                                {"device_name", Foundation::DeviceInfo()},
                                {"locale_country", Foundation::LocaleCountryCode()},
                                {"locale_language", Foundation::LocaleLanguageCode()},
                                {"google_aid", Foundation::GoogleAdvertisingID()},
                                {"android_id", VXOpenUDID::GetAndroidID()},
                                {"device_id", Device::UniqueId()},
                                {"mac_address", Foundation::MACAddress()},
                                {"latitude", Decimal(Foundation::Latitude())},
                                {"longitude", Decimal(Foundation::Longitude())},
                                {"altitude", Decimal(Foundation::Altitude())},
                                {"network_type", Foundation::GetNetworkState()},
                                {"third_part_device_id", ""},
                                {"firebase_instance_id", Foundation::PushInstanceID()},
                                {"oaid", ""},
                            })
            .Dump();
    } catch (...) {
        return "";
    }
}

} // namespace ZUB
