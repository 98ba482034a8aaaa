#include "base/files/Directory.h"

#include "base/files/DiskFullError.h"
#include "base/files/Path.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

namespace base::Directory {
namespace {

namespace fs = std::filesystem;

void Check(const std::error_code& error, std::string_view action, std::string_view path)
{
    if (error) {
        ThrowIoError(action, path, error.value());
    }
}

std::vector<std::string> List(std::string_view path, fs::file_type type, const std::string& pattern, Search search)
{
    std::vector<std::string> paths;
    if (!Exists(path)) {
        return paths;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code vanished;
        if (entry->status(vanished).type() == type &&
            ::fnmatch(pattern.c_str(), entry->path().filename().c_str(), 0) == 0) {
            paths.push_back(entry->path());
        }
        if (search == Search::TopOnly) {
            entry.disable_recursion_pending();
        }
    }
    Check(error, "list", path);
    std::ranges::sort(paths);
    return paths;
}

/// When the process started, in the kernel's ticks since the machine did, or 0 where it does not run (or there is no
/// /proc to tell). A process id is used again once its process has ended; the pair is one process's alone.
uint64_t StartOf(pid_t process)
{
    const std::string path = Concat("/proc/", process, "/stat");
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return 0;
    }
    char text[1024];
    const ssize_t size = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (size <= 0) {
        return 0;
    }
    // "PID (NAME) STATE ..." with the start as the 22nd field; the name may hold spaces and parentheses.
    const std::string_view stat(text, static_cast<size_t>(size));
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string_view::npos) {
        return 0;
    }
    size_t at = nameEnd + 1;
    for (int field = 3; field < 22 && at != std::string_view::npos; ++field) {
        at = stat.find(' ', at + 1);
    }
    uint64_t start = 0;
    if (at == std::string_view::npos ||
        std::from_chars(stat.data() + at + 1, stat.data() + stat.size(), start).ec != std::errc()) {
        return 0;
    }
    return start;
}

/// The process that made a temporary folder of this name ("q7-...-PID-START-XXXXXX"), where it is one.
std::optional<std::pair<pid_t, uint64_t>> OwnerOf(std::string_view name)
{
    if (!name.starts_with("q7-")) {
        return std::nullopt;
    }
    const size_t randomAt = name.rfind('-');
    const size_t startAt = randomAt == std::string_view::npos ? randomAt : name.rfind('-', randomAt - 1);
    const size_t processAt =
        startAt == std::string_view::npos || startAt < 3 ? std::string_view::npos : name.rfind('-', startAt - 1);
    if (processAt == std::string_view::npos || name.size() - randomAt != 7) {
        return std::nullopt;
    }
    pid_t process = 0;
    uint64_t start = 0;
    const char* processEnd = name.data() + startAt;
    const char* startEnd = name.data() + randomAt;
    const auto readProcess = std::from_chars(name.data() + processAt + 1, processEnd, process);
    const auto readStart = std::from_chars(processEnd + 1, startEnd, start);
    if (readProcess.ec != std::errc() || readProcess.ptr != processEnd || readStart.ec != std::errc() ||
        readStart.ptr != startEnd || process <= 0 || start == 0) {
        return std::nullopt;
    }
    return std::pair(process, start);
}

/// Deletes the temporary folders in `parent` that this user's processes made and that outlived them: a process that
/// was killed, or crashed, had no way to. The folders of a process that still runs stay, however old.
void DeleteThoseOfEndedProcesses(const std::string& parent)
{
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; !error && entry != end; entry.increment(error)) {
        const std::optional<std::pair<pid_t, uint64_t>> owner = OwnerOf(entry->path().filename().native());
        struct stat status{};
        if (!owner || ::lstat(entry->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::getuid() || StartOf(owner->first) == owner->second) {
            continue;
        }
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
    }
}

/// Once for each folder that this process makes temporary folders in.
void DeleteThoseOfEndedProcessesOnce(const std::string& parent)
{
    struct Swept
    {
        std::mutex Mutex;
        std::set<std::string> Parents;
    };
    Swept& swept = Immortal<Swept>();
    const std::lock_guard lock(swept.Mutex);
    if (swept.Parents.insert(parent).second) {
        DeleteThoseOfEndedProcesses(parent);
    }
}

} // namespace

bool Exists(std::string_view path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void Create(std::string_view path)
{
    std::error_code error;
    if (!path.empty()) {
        fs::create_directories(path, error);
    }
    Check(error, "create the folder", path);
}

std::string CreateTemporary(std::string_view prefix)
{
    const std::string parent = fs::temp_directory_path().string();
    const pid_t self = ::getpid();
    const uint64_t start = StartOf(self);
    // Without a start to tell it by, the folder carries no owner, and none is deleted as another's.
    if (start != 0) {
        DeleteThoseOfEndedProcessesOnce(parent);
    }
    std::string path =
        Path::Combine(parent, start != 0 ? Concat(prefix, self, "-", start, "-XXXXXX") : Concat(prefix, "XXXXXX"));
    if (!::mkdtemp(path.data())) {
        throw IoError("create the folder", path, errno);
    }
    return path;
}

bool Delete(std::string_view path)
{
    if (!Exists(path)) {
        return false;
    }
    std::error_code error;
    fs::remove_all(path, error);
    Check(error, "delete", path);
    return true;
}

void Move(std::string_view from, std::string_view to)
{
    Create(Path::GetDirectoryName(to));
    std::error_code error;
    fs::rename(from, to, error);
    Check(error, "move", from);
}

std::vector<std::string> GetFiles(std::string_view path, std::string_view pattern, Search search)
{
    return List(path, fs::file_type::regular, std::string(pattern), search);
}

std::vector<std::string> GetDirectories(std::string_view path, std::string_view pattern, Search search)
{
    return List(path, fs::file_type::directory, std::string(pattern), search);
}

} // namespace base::Directory
