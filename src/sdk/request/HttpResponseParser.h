#pragma once

#include "engine/http/HttpResponse.h"
#include "sdk/request/Results.h"
#include "sdk/util/LogUtil.h"

#include <string>

namespace ZUB {

/// Reports the end of a request that a service has sent by itself.
class HttpResponseParser
{
public:
    /// Tells whether it has called back, for which it needs both functions.
    template <class T>
    static bool Parse(const HttpResponse& response, const OnParse<T>& parser, const OnZubFinish<T>& callback)
    {
        if (!parser) {
            SdkLog("Fail parse HTTP response while convertor is null.");
            return false;
        }
        if (!callback) {
            SdkLog("Not need parse HTTP response while callback is null.");
            return false;
        }
        const Result<int, Json> outcome = Read(response);
        callback(response.IsSuccess(), outcome.Code, outcome.Message, parser(outcome.Data));
        return true;
    }

    /// Why a request got no answer.
    static std::string DescribeUnfinished(const HttpResponse& response);

private:
    static Result<int, Json> Read(const HttpResponse& response);
};

} // namespace ZUB
