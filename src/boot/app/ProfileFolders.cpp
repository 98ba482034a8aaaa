#include "boot/app/ProfileFolders.h"

#include "base/files/Directory.h"
#include "base/files/FileLock.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/log/Log.h"

#include <exception>

namespace Q7::ScriptCore {
namespace {

/// The lock of the profile that this process plays on, held until the process ends or moves to another profile.
std::optional<base::FileLock>& HeldLock()
{
    static std::optional<base::FileLock> held;
    return held;
}

/// Takes the profile for this process before anything of it is written, or throws InUseError while another run of the
/// game plays on it: its log, its preferences and its kept files are that run's alone.
void Take(const std::string& profile)
{
    std::optional<base::FileLock>& held = HeldLock();
    if (profile.empty()) {
        held.reset();
        return;
    }
    if (held && (held->Path() == profile || held->Path() == base::Path::Combine(profile, ProfileFolders::LockName))) {
        return;
    }
    base::Directory::Create(profile);
    // The lock is the profile folder's own: a lock file in it could be deleted by hand, or by a tool that clears what
    // it takes for leftovers, while it is held, and the next run would make another and take that.
    std::optional<base::FileLock> taken = base::FileLock::TryTakeFolder(profile, ProfileFolders::LockName);
    if (!taken) {
        throw base::InUseError("The profile '" + profile + "' is in use by another run of the game");
    }
    held = std::move(taken);
}

} // namespace

void ProfileFolders::Open(engine::FolderPaths folders)
{
    Pending.reset();
    try {
        Take(folders.Persistent);
        engine::Folders::Set(folders);
    } catch (const std::exception& error) {
        if (base::StorageFaultOf(std::current_exception()) == base::StorageFault::None) {
            throw;
        }
        base::LogWarning(std::string("The player's folders cannot be made yet: ") + error.what());
        // The content is read meanwhile as ever; only what the game writes goes to scratch folders.
        engine::Folders::Set({.ReadOnly = folders.ReadOnly, .Persistent = {}, .Temporary = {}});
        Pending = std::move(folders);
    }
}

void ProfileFolders::OpenPending()
{
    if (Pending) {
        Take(Pending->Persistent);
        engine::Folders::Set(*Pending);
        Pending.reset();
    }
}

} // namespace Q7::ScriptCore
