#pragma once

#include "protocol/IMessage.h"

#include <cstdint>

namespace test {

/// Gives every field that travels a value that depends only on the seed and the message's class. Nested messages are
/// present, lists and maps hold one to three entries, and numbers and texts favour the awkward cases.
///
///     for (const cspb::MessageType* type : cspb::PType::RegisteredTypes()) {
///         const Ptr<cspb::IMessage> message = type->Create();
///         test::FillSeeded(*message, 1);
///
/// Two messages hold the same if their ToBytes() are equal.
void FillSeeded(cspb::IMessage& message, uint32_t seed);

} // namespace test
