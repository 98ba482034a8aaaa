#pragma once

#include "config/schema/ValueRef.h"

// Every record and row is read and written by these two, from its description. For any thread.
namespace Cfg {

/// Lists are appended to. Throws `FormatError`, and the fields read until then keep their new values.
void DecodeValue(ByteReader& reader, ValueRef value);

/// Throws `std::out_of_range` for a long beyond 32 bits.
void EncodeValue(ByteWriter& writer, ValueRef value);

} // namespace Cfg
