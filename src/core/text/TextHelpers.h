#pragma once

#include "base/text/EnumNames.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/Fwd.h"
#include "core/values/TypeName.h"

#include <string>
#include <string_view>
#include <vector>

namespace QEL::Common {

constexpr bool IsEmpty(std::string_view text)
{
    return text.empty();
}

template <class T>
std::string NameOrType(std::string_view name = {})
{
    return name.empty() ? SimpleTypeName(typeid(T)) : std::string(name);
}

std::string GetIndentByLeven(int indentLevel, std::string_view indentBase);

/// The text escaped for use inside a JSON string.
std::string CleanForJSON(std::string_view text);

/// "[a, b]".
template <class Range>
std::string ToDebuggingStr(const Range& items, std::string_view separator)
{
    return "[" + Join(separator, items) + "]";
}

/// "[key:value, key:value]".
template <class Map>
    requires requires { typename Map::mapped_type; }
std::string ToDebuggingStr(const Map& map)
{
    std::vector<std::string> entries;
    for (const auto& [key, value] : map) {
        entries.push_back(Format("{0}:{1}", key, value));
    }
    return ToDebuggingStr(entries, ", ");
}

/// The bits as a list of 32-bit words, lowest first.
std::string ToDebuggingStr(const std::vector<bool>& bits);

/// The path below the folder. Throws std::invalid_argument unless it starts with the folder and the separator.
std::string GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator = "/");

/// The part before the last "/", or the whole path if it has none.
std::string GetParentAssetPath(std::string_view path);

/// The first IPv4 address in the text, or nothing.
std::string GetUrlIP(std::string_view url);

/// Writes UTF-8 with a byte order mark.
void Write(std::string_view path, std::string_view content);

/// Only a member's exact name is accepted. On failure `value` becomes the default.
template <NamedEnum T>
bool EnumTryParse(std::string_view name, T& value)
{
    const std::optional<T> member = TryParseEnum<T>(name);
    value = member.value_or(T{});
    return member.has_value();
}

} // namespace QEL::Common
