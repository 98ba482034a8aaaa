/*
 * Passes one step of the player's first time to the statistics, after logging it when IsDebug is
 * on.
 */
#include "script/common/BILogEx.h"

#include "base/json/Json.h"
#include "core/log/D.h"
#include "online/analytics/SDKStatistics.h"
#include "online/handler/SDKHandler.h"

namespace Q7::ScriptCore::BILogEx {

void UserFte(const std::string& task_id, const std::string& task_type, const std::vector<std::string>& args)
{
    if (IsDebug) {
        // Logged as a JSON array, such as ["a","b"]; without arguments the text stays empty.
        std::string list;
        if (!args.empty()) {
            Json array = Json::Array();
            for (const std::string& arg : args) {
                array.Add(arg);
            }
            list = array.Dump();
        }
        D::I().Log("UserFte:eventName {0} eventParam {1} args {2}", task_id, task_type, list);
    }
    // Without a statistics object the step is dropped silently, though it may have been logged.
    if (SDKStatistics* statistics = SDKHandler::Statistics()) {
        statistics->TraceUserFte({}, task_id, task_type, args);
    }
}

} // namespace Q7::ScriptCore::BILogEx
