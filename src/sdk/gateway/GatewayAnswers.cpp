#include "sdk/gateway/GatewayAnswers.h"

#include "base/text/LoggedText.h"
#include "base/text/Strings.h"
#include "sdk/gateway/ClientConfig.h"
#include "sdk/gateway/EntranceResult.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <optional>

namespace ZUB {
namespace {

void ReportEntrance(const std::string& message, const std::string& content, const EntranceResultCallback& callback)
{
    const Json answer = CommonUtil::String2dict(content);
    if (IsBlank(content)) {
        callback(false, "result is empty", nullptr);
    } else if (answer.Members().empty()) {
        callback(false, "parse json error", nullptr);
    } else if (answer.Contains("error_code")) {
        const Json& reason = answer.Get("error_msg");
        callback(false, reason.IsString() ? reason.AsString() : "", nullptr);
    } else {
        const EntranceResult result = EntranceResult::FromJson(answer);
        callback(true, message, &result);
    }
}

std::optional<ClientConfig> ReadClientConfig(const Json& answer)
{
    const Json& accessKey = answer.Get("s3_ak");
    const Json& secretKey = answer.Get("s3_sk");
    const Json& sessionToken = answer.Get("s3_session_token");
    if (accessKey.IsNull() || secretKey.IsNull() || sessionToken.IsNull() || !answer.Contains("config")) {
        return std::nullopt;
    }
    return ClientConfig{accessKey.Text(), secretKey.Text(), sessionToken.Text(), answer.Get("config").Dump()};
}

/// Whether an answer came with a body, if maybe an empty one: it did unless no answer arrived or no request was made.
bool HasBody(bool success, const std::string& message)
{
    return success || message.starts_with("Request failed: ") ||
           message.starts_with("HTTPRequest callback has exception:");
}

} // namespace

Http2::RequestCallBack EntranceReader(EntranceResultCallback callback)
{
    return [callback = std::move(callback)](bool success, const std::string& message, const std::string& content) {
        SdkLog("GetEntrance success={0} message={1} content={2}", success, message, base::LoggedText(content));
        if (!success) {
            callback(false, message, nullptr);
            return;
        }
        try {
            ReportEntrance(message, content, callback);
        } catch (...) {
            const std::string failure = "get entrance cause exception, e=" + CommonUtil::CurrentExceptionMessage();
            SdkLog(failure);
            callback(false, failure, nullptr);
        }
    };
}

Http2::RequestCallBack ClientConfigReader(ClientConfigCallBack callback)
{
    return [callback = std::move(callback)](bool success, const std::string& message, const std::string& content) {
        const Json answer = CommonUtil::String2dict(content);
        if (IsBlank(content)) {
            callback(false, HasBody(success, message) ? "empty data" : "null content", nullptr);
        } else if (!answer.IsObject()) {
            callback(false, "null dic", nullptr);
        } else if (answer.Contains("error_code")) {
            callback(false, content, nullptr);
        } else if (const std::optional<ClientConfig> config = ReadClientConfig(answer)) {
            callback(true, message, &*config);
        } else {
            callback(false, "empty data", nullptr);
        }
    };
}

} // namespace ZUB
