#pragma once

#include "sdk/request/Http2.h"

#include <string>
#include <vector>

namespace ZUB {

/// The requests to the gateway and to the log collector. Main thread.
class SDKGateway
{
public:
    /// Success, message, and the answer's body.
    using GatewayCallback = Http2::RequestCallBack;

    static void GetEntrance(const GatewayCallback& callBack, const std::string& udid);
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
