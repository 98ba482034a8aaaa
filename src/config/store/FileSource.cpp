/*
 * Makes sources that own their folder or bytes, so they may outlive the call that made them.
 * ReadFrom falls back to the game's read-only folder, looked up at each read, for an empty source.
 */
#include "config/store/FileSource.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/platform/Folders.h"

namespace Cfg {

FileSource FolderSource(std::string folder)
{
    return [folder = std::move(folder)](const std::string& path) {
        return File::TryReadBytes(Path::Combine(folder, path));
    };
}

FileSource BytesSource(Bytes bytes)
{
    return [bytes = std::move(bytes)](const std::string&) { return bytes; };
}

std::optional<Bytes> ReadFrom(const FileSource& source, const std::string& path)
{
    return source ? source(path) : FolderSource(engine::Folders::ReadOnly())(path);
}

} // namespace Cfg
