#include "sdk/request/HttpResponseParser.h"

#include "sdk/util/CommonUtil.h"

namespace ZUB {

std::string HttpResponseParser::DescribeUnfinished(const HttpResponse& response)
{
    switch (response.State) {
    case HttpState::Aborted:
        return "Request Aborted!";
    case HttpState::ConnectionTimedOut:
        return "Connection Timed Out!";
    case HttpState::TimedOut:
        return "Processing the request Timed Out!";
    default:
        return "Request Finished with Error! " + (response.Error.empty() ? "No Exception" : response.Error);
    }
}

Result<int, Json> HttpResponseParser::Read(const HttpResponse& response)
{
    if (response.State != HttpState::Finished) {
        const bool timedOut = response.State == HttpState::ConnectionTimedOut || response.State == HttpState::TimedOut;
        return {timedOut ? Codes::CODE_TIMEOUT : Codes::CODE_FAIL, DescribeUnfinished(response)};
    }
    const Json body = CommonUtil::String2dict(response.Text());
    if (response.IsSuccess()) {
        return {Codes::CODE_SUCCEED, "success", body};
    }
    return {Codes::CODE_FAIL, response.StatusMessage, body};
}

} // namespace ZUB
