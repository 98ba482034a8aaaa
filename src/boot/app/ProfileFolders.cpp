#include "boot/app/ProfileFolders.h"

#include "base/files/IoError.h"
#include "base/log/Log.h"

#include <exception>

namespace Q7::ScriptCore {

void ProfileFolders::Open(engine::FolderPaths folders)
{
    Pending.reset();
    try {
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
        engine::Folders::Set(*Pending);
        Pending.reset();
    }
}

} // namespace Q7::ScriptCore
