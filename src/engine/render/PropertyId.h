#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The name of a shader value, as a small number. Make one once where a name is used every frame. Any thread.
class PropertyId
{
public:
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    const std::string& Name() const;
    auto operator<=>(const PropertyId&) const = default;

private:
    int m_Index;
};

} // namespace engine
