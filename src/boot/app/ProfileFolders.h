#pragma once

#include "engine/platform/Folders.h"

#include <optional>

namespace Q7::ScriptCore {

/// The player's folders at the start. Where the storage refuses to make them in a way that the player can mend (a
/// full or read-only disk, no access), the start goes on without them, so that the game's window can tell the player
/// why: the boot flow's first step then makes them, and fails with the storage's reason for the restart prompt while
/// they still cannot be made. Until then the engine reads the content from its folder and has scratch folders for the
/// rest, where nothing of the player's is written. Main thread only.
class ProfileFolders
{
public:
    /// Hands the folders to the engine (`Folders::Set`), or keeps them for the boot flow when the storage refuses
    /// them. Any other failure is thrown.
    static void Open(engine::FolderPaths folders);
    /// Hands over the folders that `Open` kept, if any. Throws the storage's failure while it lasts.
    static void OpenPending();

    /// What `Open` kept for the boot flow.
    static inline std::optional<engine::FolderPaths> Pending;
};

} // namespace Q7::ScriptCore
