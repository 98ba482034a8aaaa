#pragma once

#include "base/bytes/Bytes.h"
#include "protocol/IMessage.h"

#include <string>

namespace test {

/// The bytes that a line of hexadecimal pairs stands for, as the wire tests write them: "08 96 01".
base::Bytes FromHex(const std::string& text);

/// A message's bytes as such a line, in capitals.
std::string Encoded(const cspb::IMessage& message);

/// The bytes of a city scene of `count` units, numbered from `first`: a root and, for each unit, the unit, its
/// property, the property's building and a position, 4 * `count` + 1 messages. Unit i has the id 5,000,000,000 + i,
/// the level 1 + i and the position's X 10 * i. The messages that wrote them are freed, so that a test counts only its
/// own.
base::Bytes CityOfUnits(int count, int first = 0);

} // namespace test
