#pragma once

#include "base/json/Json.h"
#include "sdk/records/SDKCharacterInfo.h"
#include "sdk/request/Http2.h"

#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// The requests to the gateway and to the log collector. Main thread.
class SDKGateway
{
public:
    /// Success, message, and the answer's body.
    using GatewayCallback = Http2::RequestCallBack;

    // The characters of the account that is logged in.
    static void CharacterAuthorize(const std::string& characterID, const std::string& scope,
                                   const GatewayCallback& callBack, bool needCharacterIDs = false,
                                   const std::optional<std::string>& deviceID = {});
    static void CharacterCreate(const std::string& accountID, const std::string& serverID,
                                const GatewayCallback& callBack, const std::string& metaInfo = "");
    static void CharacterList(const std::string& accountID, const GatewayCallback& callBack,
                              const std::string& accountName = "");
    static void CharacterQueryOrCreate(const GatewayCallback& callback, JsonObject clientInfo);
    /// Authorises the character, or without one creates a character on the server.
    static void SwitchCharacter(const std::string& serverId, const std::string& characterId,
                                const GatewayCallback& callBack);
    /// The characters of the account that `accesstoken` belongs to.
    static void BindCharacterList(const std::string& accountID, const std::string& accesstoken,
                                  const GatewayCallback& callBack, const std::string& accountName = "");
    /// Tells the store's SDK who is playing.
    static void SubmitCharacterInfo(int type, const SDKCharacterInfo& characterInfo);
    /// The device's description that goes with a character's authorisation; empty before a log-in has started.
    static std::string GetLogExtraInfo();

    /// With a deadline, the request and its tries of the service's other addresses end by then.
    static void GetEntrance(const GatewayCallback& callBack, const std::string& udid,
                            std::optional<HttpDeadline> deadline = std::nullopt);
    static void GetClientConfig(const std::string& udid, const GatewayCallback& callback);
    static void SendHeartBeatLog();

    static void GetLogConfig(const GatewayCallback& callback);
    static void UploadLogInfo(const std::string& action, const std::string& code, const std::string& msg,
                              const std::string& platform, const std::string& commonParam,
                              const GatewayCallback& callback);
    /// Succeeds only if the collector says that it has taken the records. Does nothing for none.
    static void UploadBatchLog(const std::vector<TextMap>& records, const GatewayCallback& callback);
};

} // namespace ZUB
