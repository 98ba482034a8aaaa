#pragma once

#include "engine/platform/Folders.h"

#include <optional>
#include <string_view>

namespace Q7::ScriptCore {

/// The player's folders at the start. Where the storage refuses to make them in a way that the player can mend (a
/// full or read-only disk, no access), the start goes on without them, so that the game's window can tell the player
/// why: the boot flow's first step then makes them, and fails with the storage's reason for the restart prompt while
/// they still cannot be made. Until then the engine reads the content from its folder and has scratch folders for the
/// rest, where nothing of the player's is written. Main thread only.
///
/// One run of the game at a time plays on a profile: it holds the profile's lock from before its first write to its
/// end, and a second run is refused as the storage's failures are, until the first has ended.
class ProfileFolders
{
public:
    /// Takes the profile and hands the folders to the engine (`Folders::Set`), or keeps them for the boot flow when
    /// the storage refuses them or another run plays on the profile. Any other failure is thrown.
    static void Open(engine::FolderPaths folders);
    /// Hands over the folders that `Open` kept, if any. Throws the storage's failure, or InUseError, while it lasts.
    static void OpenPending();

    /// The file in the profile that the run playing on it holds locked, where the file system locks no folder; else
    /// it holds the profile folder itself.
    static constexpr std::string_view LockName = "profile.lock";

    /// What `Open` kept for the boot flow.
    static inline std::optional<engine::FolderPaths> Pending;
};

} // namespace Q7::ScriptCore
