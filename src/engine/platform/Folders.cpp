#include "engine/platform/Folders.h"

#include "base/files/Directory.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/object/Immortal.h"
#include "engine/platform/Environment.h"

#include <mutex>

namespace engine {
namespace {

struct State
{
    std::mutex Mutex;
    FolderPaths Paths;
};

std::string Resolve(std::string FolderPaths::* folder, std::string_view scratchName)
{
    State& state = Immortal<State>();
    const std::lock_guard lock(state.Mutex);
    std::string& path = state.Paths.*folder;
    if (path.empty()) {
        static const TemporaryFolder scratch;
        path = scratch / scratchName;
        Directory::Create(path);
    }
    return path;
}

std::string UserFolder(const char* variable, std::string_view belowHome)
{
    const std::string root = EnvironmentVariable(variable);
    return Path::Combine(root.empty() ? Path::Combine(EnvironmentVariable("HOME"), belowHome) : root, "q7/game");
}

} // namespace

std::string Folders::ReadOnly()
{
    return Resolve(&FolderPaths::ReadOnly, "content");
}

std::string Folders::Persistent()
{
    return Resolve(&FolderPaths::Persistent, "data");
}

std::string Folders::Temporary()
{
    return Resolve(&FolderPaths::Temporary, "cache");
}

void Folders::Set(FolderPaths paths)
{
    Directory::Create(paths.Persistent);
    Directory::Create(paths.Temporary);
    State& state = Immortal<State>();
    const std::lock_guard lock(state.Mutex);
    state.Paths = std::move(paths);
}

FolderPaths Folders::OfUser(std::string readOnly)
{
    return {std::move(readOnly), UserFolder("XDG_DATA_HOME", ".local/share"), UserFolder("XDG_CACHE_HOME", ".cache")};
}

} // namespace engine
