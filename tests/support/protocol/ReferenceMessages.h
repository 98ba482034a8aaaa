#pragma once

#include "protocol/IMessage.h"
#include "protogen/Schema.h"

#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>

/// The protocol's messages as libprotobuf sees them: dynamic messages, built from the same schemas as our classes.
namespace test {

using Reference = std::unique_ptr<google::protobuf::Message>;

const protogen::Schema& ProtocolSchema();

Reference NewReference(const cspb::MessageType& type);

/// Filled as FillSeeded describes.
Reference NewSeededReference(const cspb::MessageType& type, uint32_t seed);

base::Bytes Serialize(const google::protobuf::Message& message);

} // namespace test
