#pragma once

#include "assets/versionfile/AssetItem.h"
#include "base/bytes/Bytes.h"

#include <optional>
#include <string>

/// Reads version files, which docs/assets.md describes, and digests files. For any thread.
namespace QEL::AssetSystem::ObjectSerializer {

/// Throws `FormatError` for anything but a sound list of assets.
AssetList Deserialize(base::ByteSpan file);

/// Finds the file as `FileReader::Read` does. None, after a logged exception, when it cannot be read or decoded.
std::optional<AssetList> DeserializeFromFile(const std::string& path);

/// The file's MD5 in lower-case hexadecimal digits; empty when there is no such file. Throws `IoError`.
std::string ComputeHash(const std::string& filePath);

} // namespace QEL::AssetSystem::ObjectSerializer
