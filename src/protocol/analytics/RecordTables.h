#pragma once

#include "protocol/Fwd.h"

#include <string>
#include <string_view>

/// The names under which the analytics service files the records of schema/protocol/analytics.proto.
namespace QEL {

constexpr std::string_view kRecordParameterName = "bi_client_pb";

/// "user_click" and "pb_user_click" for UserClick. Both throw std::out_of_range for a message that is no record.
std::string_view RecordTableName(const cspb::MessageType& record);
std::string RecordEventName(const cspb::MessageType& record);

} // namespace QEL
