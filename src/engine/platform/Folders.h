#pragma once

#include "engine/Fwd.h"

#include <string>

namespace engine {

struct FolderPaths
{
    std::string ReadOnly;
    std::string Persistent;
    std::string Temporary;
};

/// Where the game's files lie. For any thread.
///
/// Until the host sets them they are scratch folders that vanish with the process, so that no test or tool can
/// touch a player's data by accident. The scratch folders of each `Set` are made in the system's temporary folder,
/// as it is then, when one is first asked for; while the system refuses them, each ask throws the IoError of its
/// refusal and the next tries again.
class Folders
{
public:
    /// What ships with the game.
    static std::string ReadOnly();
    /// What is kept between runs.
    static std::string Persistent();
    /// What may be deleted whenever the game is not running.
    static std::string Temporary();

    /// Makes the two writable folders if they are missing, and makes them and all that they hold private to the user,
    /// as all that the process creates from then on. An empty path stands for a scratch folder.
    static void Set(FolderPaths paths);
    /// The user's own data and cache folders for this game.
    static FolderPaths OfUser(std::string readOnly);
};

} // namespace engine
