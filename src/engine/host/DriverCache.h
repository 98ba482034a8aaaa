#pragma once

#include <string>

namespace engine {

/// Where the system's GL driver keeps the shaders that it has compiled. The driver maps the index of its cache into
/// memory and dies by a signal when the disk cannot back a page of it, at any moment of the game, so the game hands
/// it a folder that takes writes and has room, gives the index every block of the disk that it will use before the
/// driver maps it, and turns the cache off where that room cannot be held. Once the driver has mapped its files,
/// whichever they are, each gets its room too, or is moved into memory.
///
/// The driver reads this from the environment as its display opens: call it before the host opens one, on the main
/// thread while no other thread reads the environment. A cache that the player turned off stays off.
class DriverCache
{
public:
    /// The room that a folder must have for the driver's cache, which is kept within a quarter of what is free.
    static constexpr unsigned long long kLeastRoom = 64ULL << 20;

    /// Points the driver's cache at a folder in the game's cache folder, made where it is missing, with its index's
    /// room taken, or turns the cache off, with a warning; it throws nothing. The folder that the cache uses, or empty
    /// when it is off.
    static std::string Prepare();

    /// Gives every file below the game's cache and profile folders and the user's cache folder that this process has
    /// mapped to share, as the driver maps its index, every block of the disk that its mapping may touch.
    /// Where the disk refuses that room, or could not keep it, the mapping is moved into memory with what it holds,
    /// so that the driver goes on, and what it writes there after is not kept. Any layout of any driver is found this
    /// way, whatever the names and sizes of its files: call it once the driver has opened and after it compiles. It
    /// throws nothing, and a file that was given its room costs only a look at it.
    static void HoldMappedRoom();
};

} // namespace engine
