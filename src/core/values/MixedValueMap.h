#pragma once

#include "base/containers/OrderedMap.h"
#include "core/values/MixedValue.h"

#include <stdexcept>

namespace QEL {

/// Mixed values by name, in the order of their addition. A read with another type than the stored one finds nothing.
class MixedValueMap
{
public:
    /// Throws std::invalid_argument for a name that is present.
    void SetValue(const std::string& name, MixedValue value)
    {
        if (m_Data.contains(name)) {
            throw std::invalid_argument("MixedValueMap: '" + name + "' is already present");
        }
        m_Data[name] = std::move(value);
    }

    /// Replaces an entry of that name.
    template <class T>
    void SetValue(const std::string& name, T value)
    {
        m_Data[name] = MixedValue::New(std::move(value));
    }

    template <class T>
    bool HasValue(const std::string& name) const
    {
        const auto found = m_Data.find(name);
        return found != m_Data.end() && found->second.template Holds<T>();
    }

    template <class T>
    T GetValue(const std::string& name, T defaultValue = {}) const
    {
        return HasValue<T>(name) ? m_Data.at(name).template GetValue<T>() : defaultValue;
    }

    template <class T>
    bool TryGetValue(const std::string& name, T& value) const
    {
        value = GetValue<T>(name);
        return HasValue<T>(name);
    }

    auto begin() const { return m_Data.begin(); }
    auto end() const { return m_Data.end(); }

private:
    OrderedMap<std::string, MixedValue> m_Data;
};

} // namespace QEL
