/*
 * Adds up, field by field, the most bytes that a message's encoding may take, descending into
 * nested messages. An empty result means unbounded and passes upwards: one such field makes the
 * whole message unbounded. Results are remembered per MessageBound call in a map that also stops
 * the descent at cycles.
 */
#include "protogen/Room.h"

#include <map>

namespace protogen {
namespace {

size_t VarintSize(uint64_t value)
{
    size_t size = 1;
    // Each byte carries seven bits: 127 takes one byte, 128 takes two.
    for (; value >= 0x80; value >>= 7) {
        ++size;
    }
    return size;
}

// The wire type of a single field, as the runtime's codecs tag it.
uint32_t WireTypeOf(const pb::FieldDescriptor& field)
{
    switch (field.type()) {
    case pb::FieldDescriptor::TYPE_FLOAT:
        return 5;
    case pb::FieldDescriptor::TYPE_SFIXED64:
    case pb::FieldDescriptor::TYPE_DOUBLE:
        return 1;
    case pb::FieldDescriptor::TYPE_STRING:
    case pb::FieldDescriptor::TYPE_MESSAGE:
        return 2;
    default:
        return 0;
    }
}

// What a value of a number type may take, after its tag.
size_t ValueBound(const pb::FieldDescriptor& field)
{
    switch (field.type()) {
    case pb::FieldDescriptor::TYPE_BOOL:
        return 1;
    case pb::FieldDescriptor::TYPE_FLOAT:
        return 4;
    case pb::FieldDescriptor::TYPE_SFIXED64:
    case pb::FieldDescriptor::TYPE_DOUBLE:
        return 8;
    default:
        return 10; // every varint, for it is stored as a word of eight bytes
    }
}

using Bounds = std::map<const pb::Descriptor*, std::optional<size_t>>;

// Declared ahead because FieldBound and BoundOf call each other.
std::optional<size_t> BoundOf(const pb::Descriptor& message, Bounds& known);

std::optional<size_t> FieldBound(const pb::FieldDescriptor& field, Bounds& known)
{
    // Maps are caught here too, as they count as repeated.
    if (field.is_repeated() || field.type() == pb::FieldDescriptor::TYPE_STRING) {
        return std::nullopt;
    }
    // The field number sits above three bits of wire type: numbers up to 15 take one byte, 16
    // already takes two.
    const size_t tag = VarintSize(uint64_t{static_cast<uint32_t>(field.number())} << 3 | WireTypeOf(field));
    if (field.message_type() == nullptr) {
        return tag + ValueBound(field);
    }
    const std::optional<size_t> body = BoundOf(*field.message_type(), known);
    // Five bytes are the most that a 32-bit length takes as a varint. A nested message whose only
    // field is int32 number 1 has a bound of 1 + 10 = 11, so as field 1 it takes 1 + 5 + 11 = 17.
    return body ? std::optional(tag + 5 + *body) : std::nullopt;
}

std::optional<size_t> BoundOf(const pb::Descriptor& message, Bounds& known)
{
    if (const auto found = known.find(&message); found != known.end()) {
        return found->second;
    }
    known[&message] = std::nullopt; // a message that holds itself has no bound
    size_t bound = 0;
    // Client-only fields are left out and take no room.
    for (const pb::FieldDescriptor* field : WireFieldsOf(message)) {
        const std::optional<size_t> room = FieldBound(*field, known);
        // Returning here leaves the empty entry made above as the remembered answer. A sum of
        // exactly kLargestBound still passes.
        if (!room || bound + *room > kLargestBound) {
            return std::nullopt;
        }
        bound += *room;
    }
    return known[&message] = bound;
}

} // namespace

std::optional<size_t> MessageBound(const pb::Descriptor& message)
{
    Bounds known;
    return BoundOf(message, known);
}

Room RoomOf(const pb::FieldDescriptor& field)
{
    if (field.is_repeated() || field.type() == pb::FieldDescriptor::TYPE_STRING) {
        return Room::OwnRoom;
    }
    // The nested body has no bound, but its tag and length do, which is what Header stands for.
    if (field.message_type() != nullptr && !MessageBound(*field.message_type())) {
        return Room::Header;
    }
    return Room::Bounded;
}

} // namespace protogen
