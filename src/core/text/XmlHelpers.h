#pragma once

#include "base/xml/XmlElement.h"
#include "core/Fwd.h"

#include <string>
#include <string_view>

namespace QEL::Common {

inline std::string ParseXmlNodeAttribute(const XmlElement& node, std::string_view name, std::string_view defaultValue)
{
    return node.Attribute(name, defaultValue);
}

/// `parse` of the attribute's text, or the default when the node has no such attribute.
template <class T, class Parse>
T ParseXmlNodeAttribute(const XmlElement& node, std::string_view name, T defaultValue, Parse parse)
{
    return node.HasAttribute(name) ? parse(node.Attribute(name)) : defaultValue;
}

} // namespace QEL::Common
