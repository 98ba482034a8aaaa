#pragma once

#include "protogen/Schema.h"

#include <cstddef>
#include <optional>

/// How much room the encoding of a field or message may take, where the schema bounds it. The runtime's codecs
/// compute the same from their own constants, and the generated code holds the two against each other.
namespace protogen {

/// Bounded messages above this are treated as unbounded, so that no message asks for much more room than it uses.
constexpr size_t kLargestBound = 1024;

/// Of a whole message body, for a message that holds neither texts nor lists nor maps, nor a message without a bound.
std::optional<size_t> MessageBound(const pb::Descriptor& message);

/// How a field finds room for itself as its message is written.
enum class Room
{
    Bounded, // its room is its bound, found with the fields around it
    Header,  // a nested message without a bound: only its tag and length are found with the fields before it
    OwnRoom, // a text, list or map, which finds room for itself
};

Room RoomOf(const pb::FieldDescriptor& field);

} // namespace protogen
