#include "engine/host/DriverCache.h"

#include "base/files/Directory.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/platform/Environment.h"
#include "engine/platform/Folders.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>

namespace engine {
namespace {

constexpr const char* kFolderVariable = "MESA_SHADER_CACHE_DIR";
constexpr const char* kSizeVariable = "MESA_SHADER_CACHE_MAX_SIZE";
/// The driver's switch, and the name that older drivers read.
constexpr std::array kOffVariables{"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"};
/// The files that the cache needs beside its room: its index and a folder for each of the first shaders.
constexpr unsigned long long kLeastFiles = 64;
/// The driver's own bound, which is also the most that it is given.
constexpr unsigned long long kMostSize = 1ULL << 30;
constexpr size_t kProbeBytes = 4096;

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
    const std::string folder = base::Path::Combine(Folders::Temporary(), "driver");
    unsigned long long room = 0;
    try {
        Probe(folder);
        room = RoomIn(folder);
    } catch (const std::exception& failure) {
        // Whatever the disk refused, the driver would meet it too.
        TurnOff(failure.what());
        return {};
    }
    if (room == 0) {
        TurnOff(base::Format("{0} has less than {1} MB or {2} files free", folder, kLeastRoom >> 20, kLeastFiles));
        return {};
    }
    ::setenv(kFolderVariable, folder.c_str(), 1);
    ::setenv(kSizeVariable, base::Format("{0}K", room >> 10).c_str(), 1);
    return folder;
}

} // namespace engine
