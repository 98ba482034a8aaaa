#pragma once

#include "base/bytes/Bytes.h"

#include <string>

/// Reads files that ship with the game. For any thread; a missing file throws `IoError`.
namespace QEL::AssetSystem::FileReader {

/// The file at the path if there is one, else the packaged file of that name.
base::Bytes Read(const std::string& path);

/// The path may be given with or without the packaged folder before it.
base::Bytes ReadStreamingFile(const std::string& path);

} // namespace QEL::AssetSystem::FileReader
