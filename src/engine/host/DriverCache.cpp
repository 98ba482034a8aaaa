#include "engine/host/DriverCache.h"

#include "base/files/Directory.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/platform/Environment.h"
#include "engine/platform/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace engine {
namespace {

constexpr const char* kFolderVariable = "MESA_SHADER_CACHE_DIR";
constexpr const char* kSizeVariable = "MESA_SHADER_CACHE_MAX_SIZE";
/// The driver's switch, and the name that older drivers read.
constexpr std::array kOffVariables{"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"};
/// The layout of a file for each shader, whose index the game can hold room for. The other layouts keep their index
/// in a folder named after the driver's build, which is unknown until the driver has opened it.
constexpr const char* kFileForEachShaderVariable = "MESA_DISK_CACHE_MULTI_FILE";
constexpr std::array kOtherLayoutVariables{"MESA_DISK_CACHE_SINGLE_FILE", "MESA_DISK_CACHE_DATABASE"};
/// Where that layout lies in the folder, and its index, which the driver maps into memory: a count of the bytes that
/// the cache holds, then a slot of 20 bytes for each of 65,536 keys. A page of it that the disk does not back ends
/// the process with SIGBUS as soon as the driver reads or writes a key there.
constexpr const char* kLayoutFolder = "mesa_shader_cache";
constexpr const char* kIndexName = "index";
constexpr off_t kIndexBytes = sizeof(std::uint64_t) + 65536 * 20;
/// The files that the cache needs beside its room: its index and a folder for each of the first shaders.
constexpr unsigned long long kLeastFiles = 64;
/// The driver's own bound, which is also the most that it is given.
constexpr unsigned long long kMostSize = 1ULL << 30;
constexpr size_t kProbeBytes = 4096;
constexpr long long kBlockBytes = 512;

/// File systems that write every change of a file to a new place, so that even a file whose room was taken needs
/// more room to be written through a mapping.
constexpr std::array<long long, 3> kCopyingFileSystems{
    0x9123683E, // btrfs
    0x2FC12FC1, // zfs
    0xCA451A4E, // bcachefs
};

/// Throws an IoError when the folder cannot be made or takes no file.
void Probe(const std::string& folder)
{
    base::Directory::Create(folder);
    const std::string probe = base::Path::Combine(folder, ".probe");
    const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        throw base::IoError("write", probe, errno);
    }
    const std::array<char, kProbeBytes> bytes{};
    const bool written = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const int reason = errno;
    ::close(file);
    ::unlink(probe.c_str());
    if (!written) {
        throw base::IoError("write", probe, reason == 0 ? ENOSPC : reason);
    }
}

/// The bytes that the cache may take, or 0 when the folder lacks room.
unsigned long long RoomIn(const std::string& folder)
{
    struct statvfs disk{};
    if (::statvfs(folder.c_str(), &disk) != 0) {
        throw base::IoError("measure", folder, errno);
    }
    const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    // A file system that counts no files reports none at all.
    const bool hasFiles = disk.f_files == 0 || disk.f_favail >= kLeastFiles;
    if (free < DriverCache::kLeastRoom || !hasFiles) {
        return 0;
    }
    return std::min(free / 4, kMostSize);
}

/// Takes on the disk every block of the driver's index, which the driver maps as it opens, so that no later state
/// of the disk can leave a page of it without one. What the index holds stays; the driver writes its other files
/// with calls that fail on a full disk, and goes on without them. Throws where the room cannot be held.
void HoldIndexRoom(const std::string& folder)
{
    struct statfs kind{};
    if (::statfs(folder.c_str(), &kind) != 0) {
        throw base::IoError("measure", folder, errno);
    }
    if (std::ranges::find(kCopyingFileSystems, static_cast<long long>(kind.f_type)) != kCopyingFileSystems.end()) {
        throw std::runtime_error(folder + " lies on a file system that writes copies, where the room of a mapped "
                                          "file cannot be held");
    }
    const std::string layout = base::Path::Combine(folder, kLayoutFolder);
    base::Directory::Create(layout);
    const std::string index = base::Path::Combine(layout, kIndexName);
    const int file = ::open(index.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        throw base::IoError("open", index, errno);
    }
    // Only the holes get blocks: a driver that has the index mapped in another process loses nothing of it.
    int reason = ::fallocate(file, 0, 0, kIndexBytes) == 0 ? 0 : errno;
    struct stat taken{};
    if (reason == 0 && ::fstat(file, &taken) != 0) {
        reason = errno;
    }
    ::close(file);
    if (reason != 0) {
        throw base::IoError("take the room of", index, reason);
    }
    if (taken.st_size < kIndexBytes || static_cast<long long>(taken.st_blocks) * kBlockBytes < kIndexBytes) {
        throw std::runtime_error(base::Format("{0} was given {1} of its {2} bytes", index,
                                              static_cast<long long>(taken.st_blocks) * kBlockBytes, kIndexBytes));
    }
}

void TurnOff(const std::string& reason)
{
    for (const char* variable : kOffVariables) {
        ::setenv(variable, "true", 1);
    }
    base::LogWarning("The driver's shader cache is off: " + reason);
}

} // namespace

std::string DriverCache::Prepare()
{
    if (!EnvironmentVariable(kOffVariables[0]).empty() || !EnvironmentVariable(kOffVariables[1]).empty()) {
        return {};
    }
    std::string folder;
    unsigned long long room = 0;
    try {
        // While the player's folders are held back, this is a scratch folder, which the system may refuse too.
        folder = base::Path::Combine(Folders::Temporary(), "driver");
        Probe(folder);
        room = RoomIn(folder);
        if (room > 0) {
            HoldIndexRoom(folder);
        }
    } catch (const std::exception& failure) {
        // Whatever the disk refused, the driver would meet it too.
        TurnOff(failure.what());
        return {};
    }
    if (room == 0) {
        TurnOff(base::Format("{0} has less than {1} MB or {2} files free", folder, kLeastRoom >> 20, kLeastFiles));
        return {};
    }
    for (const char* variable : kOtherLayoutVariables) {
        ::unsetenv(variable);
    }
    ::setenv(kFileForEachShaderVariable, "true", 1);
    ::setenv(kFolderVariable, folder.c_str(), 1);
    ::setenv(kSizeVariable, base::Format("{0}K", room >> 10).c_str(), 1);
    return folder;
}

} // namespace engine
