/*
 * Finds the table name of an analytics record by searching a constant list for the address of its
 * type. The event name is built on that result, so both functions accept the same records and
 * throw alike for others.
 */
#include "protocol/analytics/RecordTables.h"

#include "protocol/messages/analytics.h"

#include <stdexcept>
#include <utility>

namespace QEL {
namespace {

// A record type without a row here makes both lookups throw, so a new record needs one.
constexpr std::pair<const cspb::MessageType*, std::string_view> kTables[] = {
    {&UserFte::kType, "user_fte"},
    {&UserClick::kType, "user_click"},
    {&UserEvent::kType, "user_event"},
    {&UserClientSetting::kType, "user_client_setting"},
    {&ClientApplicationLog::kType, "client_application_log"},
    {&ClientFps::kType, "client_fps"},
    {&InGameMail::kType, "in_game_mail"},
    {&ClientNetworkInfo::kType, "client_network_info"},
    {&ClientHttpRequest::kType, "client_http_request"},
    {&ClientTCPConnect::kType, "client_tcp_connect"},
    {&ClientTCPDisconnect::kType, "client_tcp_disconnect"},
    {&ClientHeartbeatLatency::kType, "client_heartbeat_latency"},
};

} // namespace

std::string_view RecordTableName(const cspb::MessageType& record)
{
    for (const auto& [type, table] : kTables) {
        if (type == &record) {
            return table;
        }
    }
    throw std::out_of_range(std::string(record.FullName) + " is no analytics record");
}

// For UserFte the lookup gives "user_fte", and the result is "pb_user_fte".
std::string RecordEventName(const cspb::MessageType& record)
{
    return "pb_" + std::string(RecordTableName(record));
}

} // namespace QEL
