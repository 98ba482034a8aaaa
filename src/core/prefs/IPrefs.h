#pragma once

#include "base/json/Json.h"
#include "core/Fwd.h"

#include <string>
#include <string_view>

namespace QEL {

/// A named store of small values that outlive the process. For any thread; failures are logged, never thrown.
class IPrefs
{
public:
    virtual ~IPrefs() = default;

    /// The default if the key is absent or its value is no T. T is a bool, a number or a std::string.
    template <class T>
    T Get(std::string_view key, T defaultValue = {})
    {
        const Json value = Read(key);
        if constexpr (std::is_same_v<T, bool>) {
            return value.BoolOr(defaultValue);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(value.Int64Or(defaultValue));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(value.DoubleOr(defaultValue));
        } else {
            return value.StringOr(defaultValue);
        }
    }

    /// Stores the value and saves.
    virtual void Set(std::string_view key, Json value) = 0;

    /// Adds to a counter, saves, and gives the sum, all in one step: concurrent callers get distinct results.
    virtual int64_t Add(std::string_view key, int64_t value, int64_t defaultValue = 0) = 0;

    virtual void Save() = 0;

protected:
    /// Null for an absent key.
    virtual Json Read(std::string_view key) = 0;
};

} // namespace QEL
