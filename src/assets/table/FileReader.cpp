/*
 * Reads a file at the given path or, failing that, in the packaged folder, which is put before the
 * path unless the path already starts with it.
 */
#include "assets/table/FileReader.h"

#include "assets/Fwd.h"
#include "base/files/File.h"
#include "engine/platform/Folders.h"

namespace QEL::AssetSystem::FileReader {

Bytes Read(const std::string& path)
{
    return File::Exists(path) ? File::ReadBytes(path) : ReadStreamingFile(path);
}

Bytes ReadStreamingFile(const std::string& path)
{
    const std::string folder = Folders::ReadOnly();
    return File::ReadBytes(path.starts_with(folder) ? path : folder + "/" + path);
}

} // namespace QEL::AssetSystem::FileReader
