#pragma once

#include "baker/source/Source.h"

#include <string>

namespace baker {

/// Parses one YAML document. The value of a key is located at the key's line. A key may be repeated at the top level
/// only. Throws `BakeError`.
Source ParseYaml(const std::string& text, const std::string& fileName);
Source ReadYamlFile(const std::string& path);

} // namespace baker
