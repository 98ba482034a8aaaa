#pragma once

#include "config/Fwd.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Cfg::inline Inner {

/// A piece of the game's state that a `Condition` can be checked against.
class IConditionSrc
{
public:
    virtual ~IConditionSrc() = default;

    /// False, with `val` set to 0, for a name that is not exactly one of the source's numbers.
    virtual bool GetFieldValue(std::string_view fieldName, int64_t& val) const = 0;
};

struct NamedNumber
{
    std::string_view Name;
    int64_t Value;
};

/// The body of every `GetFieldValue`.
bool FindNumber(std::initializer_list<NamedNumber> numbers, std::string_view name, int64_t& value);

} // namespace Cfg::inline Inner
