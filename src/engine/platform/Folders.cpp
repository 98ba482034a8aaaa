#include "engine/platform/Folders.h"

#include "base/files/Directory.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/object/Immortal.h"
#include "engine/platform/Environment.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct State
{
    std::mutex Mutex;
    FolderPaths Paths;
    /// Whether the empty paths of the last `Set` have their scratch folder yet.
    bool HasScratch = false;
};

/// The scratch folders made so far, the last one that of the empty paths now. What an earlier one holds may still be
/// in use, so each stays until the process ends, which deletes them all. Under the state's lock.
std::vector<std::unique_ptr<const TemporaryFolder>>& Scratches()
{
    static std::vector<std::unique_ptr<const TemporaryFolder>> scratches;
    return scratches;
}

std::string Resolve(std::string FolderPaths::* folder, std::string_view scratchName)
{
    State& state = Immortal<State>();
    const std::lock_guard lock(state.Mutex);
    std::string& path = state.Paths.*folder;
    if (path.empty()) {
        if (!state.HasScratch) {
            // The system may refuse it; the next ask tries again.
            Scratches().push_back(std::make_unique<const TemporaryFolder>());
            state.HasScratch = true;
        }
        std::string scratch = *Scratches().back() / scratchName;
        Directory::Create(scratch);
        path = std::move(scratch);
    }
    return path;
}

/// Takes from the group and the others every right to the folder and to what lies in it. Whatever cannot be changed
/// stays as it is.
void MakePrivate(const std::string& folder)
{
    namespace fs = std::filesystem;
    constexpr fs::perms kShared = fs::perms::group_all | fs::perms::others_all;
    std::error_code error;
    fs::permissions(folder, kShared, fs::perm_options::remove, error);
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        if (!entry->is_symlink(error) && (entry->status(error).permissions() & kShared) != fs::perms::none) {
            fs::permissions(entry->path(), kShared, fs::perm_options::remove, error);
        }
    }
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
    // The profile holds what logs the player in: all that the game makes from now on is its user's alone.
    ::umask(S_IRWXG | S_IRWXO);
    for (const std::string& folder : {paths.Persistent, paths.Temporary}) {
        if (!folder.empty()) {
            Directory::Create(folder);
            MakePrivate(folder);
        }
    }
    State& state = Immortal<State>();
    const std::lock_guard lock(state.Mutex);
    state.Paths = std::move(paths);
    state.HasScratch = false;
}

FolderPaths Folders::OfUser(std::string readOnly)
{
    return {std::move(readOnly), UserFolder("XDG_DATA_HOME", ".local/share"), UserFolder("XDG_CACHE_HOME", ".cache")};
}

} // namespace engine
