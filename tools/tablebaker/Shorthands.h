#pragma once

#include "baker/source/Source.h"
#include "config/Fwd.h"

#include <cstdint>
#include <optional>

// The short ways of writing values in tables; docs/config.md lists them. A malformed one throws `BakeError`.
namespace baker {

/// The milliseconds of a text such as "1h30m"; none for any other text.
std::optional<int64_t> TryReadDuration(const Source& value);

/// A record as the map of its fields, however it was written.
Source::Map FieldsOfRecord(const Source& record, const Cfg::ValueType& type);

/// The elements of a list, however it was written.
Source::List ElementsOfList(const Source& list, const Cfg::ValueType& elementType);

/// `[1, 5]` as the text "[1,5]"; a text as it is.
std::string TextOfRange(const Source& range);

} // namespace baker
