#include "engine/host/DriverCache.h"

#include "base/files/Directory.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/platform/Environment.h"
#include "engine/platform/Folders.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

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

/// The folder that `Prepare` gave the driver, which it keeps for the whole run.
std::string& DriverFolder()
{
    static std::string folder;
    return folder;
}

bool IsCopyingFileSystem(long long kind)
{
    return std::ranges::find(kCopyingFileSystems, kind) != kCopyingFileSystems.end();
}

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
    if (IsCopyingFileSystem(static_cast<long long>(kind.f_type))) {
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
    DriverFolder() = folder;
    return folder;
}

namespace {

/// A part of the process's memory that maps a file to share its changes, as `/proc/self/maps` lists it.
struct SharedMapping
{
    std::uintptr_t Start = 0;
    std::uintptr_t End = 0;
    off_t Offset = 0;
    int Rights = PROT_NONE;
};

/// A mapped file, by its device and inode, with every part of memory that maps it.
struct MappedFile
{
    std::string Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    bool Deleted = false;
    std::vector<SharedMapping> Mappings;
};

/// The folders whose files the driver may map: its own, the game's cache and profile, and the user's cache, where a
/// driver that was told nothing keeps its files. Each as the kernel names it, with its links resolved.
std::vector<std::string> WatchedFolders()
{
    std::vector<std::string> folders{DriverFolder()};
    for (std::string (*folder)() : {&Folders::Temporary, &Folders::Persistent}) {
        try {
            folders.push_back(folder());
        } catch (const std::exception&) {
            // A folder that cannot be made holds no file to map.
        }
    }
    const std::string userCache = EnvironmentVariable("XDG_CACHE_HOME");
    const std::string home = EnvironmentVariable("HOME");
    folders.push_back(!userCache.empty() ? userCache
                      : home.empty()     ? std::string()
                                         : base::Path::Combine(home, ".cache"));
    std::vector<std::string> resolved;
    for (const std::string& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
        resolved.push_back(error ? folder : canonical.string());
    }
    return resolved;
}

/// Every file below `folders` that the process maps shared. A mapping whose file was deleted keeps its
/// name, with " (deleted)" after it.
std::vector<MappedFile> SharedMappingsBelow(const std::vector<std::string>& folders)
{
    constexpr std::string_view kDeleted = " (deleted)";
    std::ifstream maps("/proc/self/maps");
    std::map<std::pair<dev_t, ino_t>, MappedFile> files;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range;
        std::string rights;
        std::string offset;
        std::string device;
        ino_t inode = 0;
        fields >> range >> rights >> offset >> device >> inode >> std::ws;
        std::string path;
        std::getline(fields, path);
        // A mapping only read from finds no page either, where the disk makes its holes' pages as they are read.
        if (rights.size() != 4 || rights[3] != 's' || inode == 0 || !path.starts_with('/')) {
            continue;
        }
        const bool deleted = path.ends_with(kDeleted);
        if (deleted) {
            path.resize(path.size() - kDeleted.size());
        }
        const bool watched = std::ranges::any_of(folders, [&path](const std::string& folder) {
            return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
        });
        const std::size_t dash = range.find('-');
        const std::size_t colon = device.find(':');
        if (!watched || dash == std::string::npos || colon == std::string::npos) {
            continue;
        }
        const dev_t id = makedev(std::stoul(device.substr(0, colon), nullptr, 16),
                                 std::stoul(device.substr(colon + 1), nullptr, 16));
        MappedFile& file = files[{id, inode}];
        file.Path = path;
        file.Device = id;
        file.Inode = inode;
        file.Deleted = file.Deleted || deleted;
        file.Mappings.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                                 std::stoull(range.substr(dash + 1), nullptr, 16),
                                 static_cast<off_t>(std::stoll(offset, nullptr, 16)),
                                 (rights[0] == 'r' ? PROT_READ : 0) | (rights[1] == 'w' ? PROT_WRITE : 0) |
                                     (rights[2] == 'x' ? PROT_EXEC : 0)});
    }
    std::vector<MappedFile> found;
    for (auto& [key, file] : files) {
        found.push_back(std::move(file));
    }
    return found;
}

/// Takes every block of the file that its mappings may touch. Empty when the disk holds them all, else why not.
std::string TakeRoom(const MappedFile& mapped)
{
    if (mapped.Deleted) {
        return "it was deleted, and its room cannot be taken";
    }
    const int file = ::open(mapped.Path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) {
        return base::IoError("open", mapped.Path, errno).what();
    }
    std::string refusal;
    struct stat taken{};
    struct statfs kind{};
    off_t end = 0;
    for (const SharedMapping& mapping : mapped.Mappings) {
        end = std::max(end, mapping.Offset + static_cast<off_t>(mapping.End - mapping.Start));
    }
    if (::fstat(file, &taken) != 0 || ::fstatfs(file, &kind) != 0) {
        refusal = base::IoError("measure", mapped.Path, errno).what();
    } else if (taken.st_dev != mapped.Device || taken.st_ino != mapped.Inode) {
        refusal = "another file took its name";
    } else if (IsCopyingFileSystem(static_cast<long long>(kind.f_type))) {
        refusal = "it lies on a file system that writes copies";
    } else if (taken.st_size < end - ::sysconf(_SC_PAGESIZE) + 1) {
        // A page past the file's end has nothing on the disk to find, whatever room is free.
        refusal = base::Format("it was cut to {0} of the {1} bytes mapped", static_cast<long long>(taken.st_size),
                               static_cast<long long>(end));
    } else if (taken.st_size > 0 && ::fallocate(file, 0, 0, taken.st_size) != 0) {
        // Only the holes get blocks; what the file holds stays.
        refusal = base::IoError("take the room of", mapped.Path, errno).what();
    } else if (::fstat(file, &taken) != 0) {
        refusal = base::IoError("measure", mapped.Path, errno).what();
    } else if (static_cast<long long>(taken.st_blocks) * kBlockBytes < taken.st_size) {
        refusal =
            base::Format("the disk gave it {0} of its {1} bytes", static_cast<long long>(taken.st_blocks) * kBlockBytes,
                         static_cast<long long>(taken.st_size));
    }
    ::close(file);
    return refusal;
}

/// Copies what the process sees at `address` into `target`. A page that cannot be read (one that the disk never
/// backed, on a disk that has no room for it now) held nothing, and reads as zeros; the read reports that where
/// touching the page would end the process.
void CopyOut(std::uintptr_t address, std::size_t bytes, char* target)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (std::size_t done = 0; done < bytes; done += page) {
        const std::size_t size = std::min(page, bytes - done);
        const iovec local{target + done, size};
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the address comes from the kernel's list of mappings
        const iovec remote{reinterpret_cast<void*>(address + done), size};
        if (::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(size)) {
            std::fill_n(target + done, size, '\0');
        }
    }
}

/// Lays memory of its own, holding what the file's mappings show, over each of them, shared between them as the file
/// was. Empty once done, else why not.
std::string MoveIntoMemory(const MappedFile& mapped)
{
    off_t end = 0;
    for (const SharedMapping& mapping : mapped.Mappings) {
        end = std::max(end, mapping.Offset + static_cast<off_t>(mapping.End - mapping.Start));
    }
    const int memory = ::memfd_create("driver-cache", MFD_CLOEXEC);
    if (memory < 0 || ::ftruncate(memory, end) != 0) {
        const std::string refusal = base::IoError("make memory for", mapped.Path, errno).what();
        if (memory >= 0) {
            ::close(memory);
        }
        return refusal;
    }
    std::string refusal;
    std::vector<char> bytes;
    for (const SharedMapping& mapping : mapped.Mappings) {
        bytes.resize(mapping.End - mapping.Start);
        CopyOut(mapping.Start, bytes.size(), bytes.data());
        if (::pwrite(memory, bytes.data(), bytes.size(), mapping.Offset) != static_cast<ssize_t>(bytes.size())) {
            refusal = base::IoError("copy into memory", mapped.Path, errno).what();
            break;
        }
    }
    // One call each, which takes the file's pages away and puts the memory's in their place at once.
    for (const SharedMapping& mapping : mapped.Mappings) {
        if (!refusal.empty()) {
            break;
        }
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the address comes from the kernel's list of mappings
        void* place = reinterpret_cast<void*>(mapping.Start);
        if (::mmap(place, mapping.End - mapping.Start, mapping.Rights, MAP_SHARED | MAP_FIXED, memory,
                   mapping.Offset) == MAP_FAILED) {
            refusal = base::IoError("move into memory", mapped.Path, errno).what();
        }
    }
    ::close(memory);
    return refusal;
}

/// The watched folders as the last look found them, for the handler of SIGBUS, which may run while any thread is
/// stopped anywhere: fixed buffers, each published whole by its count.
constexpr std::size_t kMostWatchedFolders = 8;
constexpr std::size_t kMostFolderBytes = 1024;
std::array<std::array<char, kMostFolderBytes>, kMostWatchedFolders> g_WatchedFolders{};
std::atomic<std::size_t> g_WatchedCount{0};
std::atomic<std::uintptr_t> g_PageBytes{4096};
/// Pages that the handler gave memory of their own since the last look.
std::atomic<int> g_Detached{0};
struct sigaction g_Previous{};
/// Where the handler reads the process's mappings, a piece at a time.
std::array<char, 64 << 10> g_MapsText{};

std::uintptr_t ReadHex(const char*& at, const char* end)
{
    std::uintptr_t value = 0;
    for (; at < end; ++at) {
        const char digit = *at;
        const int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                           : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                                                          : -1;
        if (nibble < 0) {
            break;
        }
        value = (value << 4) | static_cast<std::uintptr_t>(nibble);
    }
    return value;
}

/// The rights of a line of the process's mappings that maps `address` shared from a file below a watched folder, or -1.
int WatchedRights(const char* line, const char* end, std::uintptr_t address)
{
    const char* at = line;
    const std::uintptr_t start = ReadHex(at, end);
    if (at >= end || *at != '-') {
        return -1;
    }
    ++at;
    const std::uintptr_t stop = ReadHex(at, end);
    if (address < start || address >= stop || end - at < 5 || at[4] != 's') {
        return -1;
    }
    const int rights =
        (at[1] == 'r' ? PROT_READ : 0) | (at[2] == 'w' ? PROT_WRITE : 0) | (at[3] == 'x' ? PROT_EXEC : 0);
    const char* path = at;
    while (path < end && *path != '/') {
        ++path;
    }
    const std::size_t count = std::min(g_WatchedCount.load(), kMostWatchedFolders);
    for (std::size_t folder = 0; folder < count; ++folder) {
        const char* name = g_WatchedFolders[folder].data();
        std::size_t length = 0;
        while (length < kMostFolderBytes && name[length] != '\0') {
            ++length;
        }
        if (static_cast<std::size_t>(end - path) > length && std::equal(name, name + length, path) &&
            path[length] == '/') {
            return rights;
        }
    }
    return -1;
}

/// The rights of the mapping of `address`, when it maps a file below a watched folder to share, or -1. It reads the
/// kernel's list with calls that a signal's handler may make, and allocates nothing.
int RightsOfWatchedMapping(std::uintptr_t address)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        return -1;
    }
    int rights = -1;
    std::size_t held = 0;
    for (;;) {
        const ssize_t got = ::read(maps, g_MapsText.data() + held, g_MapsText.size() - held);
        if (got <= 0) {
            break;
        }
        held += static_cast<std::size_t>(got);
        const char* line = g_MapsText.data();
        const char* end = g_MapsText.data() + held;
        for (const char* newline = std::find(line, end, '\n'); newline != end; newline = std::find(line, end, '\n')) {
            rights = rights >= 0 ? rights : WatchedRights(line, newline, address);
            line = newline + 1;
        }
        held = static_cast<std::size_t>(end - line);
        std::copy(line, end, g_MapsText.data());
        if (held == g_MapsText.size()) {
            held = 0;
        }
    }
    ::close(maps);
    return rights;
}

/// A page of a watched mapping that the disk cannot back, or that lies past the end of a file that something cut,
/// ends the process as the driver touches it, at whatever moment. Such a page holds nothing, so the handler lays a
/// page of zeros of its own over it, and the touch is made again, there. A signal for any other address goes to the
/// handler that was there before, as the touch is made again.
void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int reason = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t page = address & ~(g_PageBytes.load() - 1);
    const int rights = RightsOfWatchedMapping(address);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the address of the fault
    void* place = reinterpret_cast<void*>(page);
    if (rights >= 0 &&
        ::mmap(place, g_PageBytes.load(), rights, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
        g_Detached.fetch_add(1);
    } else {
        ::sigaction(SIGBUS, &g_Previous, nullptr);
    }
    static_cast<void>(signal);
    static_cast<void>(context);
    errno = reason;
}

/// Keeps the watched folders for the handler, which it installs at the first call.
void Watch(const std::vector<std::string>& folders)
{
    static bool installed = false;
    std::size_t count = 0;
    g_WatchedCount.store(0);
    for (const std::string& folder : folders) {
        if (count < kMostWatchedFolders && folder.size() < kMostFolderBytes) {
            std::ranges::fill(g_WatchedFolders[count], '\0');
            std::ranges::copy(folder, g_WatchedFolders[count].begin());
            ++count;
        }
    }
    g_WatchedCount.store(count);
    if (!installed) {
        g_PageBytes.store(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
        struct sigaction handler{};
        handler.sa_sigaction = &OnBusError;
        handler.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&handler.sa_mask);
        installed = ::sigaction(SIGBUS, &handler, &g_Previous) == 0;
    }
}

} // namespace

void DriverCache::HoldMappedRoom()
{
    // The main thread and the driver's may both ask.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    try {
        if (const int detached = g_Detached.exchange(0); detached > 0) {
            base::LogWarning(
                base::Format("The driver's shader cache touched {0} pages of its files that the disk could "
                             "not back; each is kept in memory, unsaved",
                             detached));
        }
        const std::vector<std::string> folders = WatchedFolders();
        Watch(folders);
        for (const MappedFile& file : SharedMappingsBelow(folders)) {
            const std::string refusal = TakeRoom(file);
            if (refusal.empty()) {
                continue;
            }
            const std::string failure = MoveIntoMemory(file);
            if (failure.empty()) {
                base::LogWarning(base::Format("The driver's shader cache keeps {0} in memory from now on, unsaved: {1}",
                                              file.Path, refusal));
            } else {
                base::LogError(base::Format("The driver's shader cache maps {0}, which may lack room ({1}): {2}",
                                            file.Path, refusal, failure));
            }
        }
    } catch (const std::exception& failure) {
        base::LogError(std::string("The driver's shader cache's mapped files could not be looked at: ") +
                       failure.what());
    }
}

} // namespace engine
