#include "base/files/File.h"

#include "base/files/Directory.h"
#include "base/files/FileStream.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_set>

namespace base::File {
namespace {

/// The name of the helper's temporary file beside `path`, for a writer thread.
std::string TemporaryNameOf(std::string_view path, pid_t writer)
{
    return Format("{0}.{1}.tmp", path, writer);
}

/// The writer thread of one of the helper's temporary files beside the file named `file`, if `name` is one.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view file)
{
    if (!name.starts_with(file) || !name.ends_with(".tmp") || name.size() <= file.size() + 5 ||
        name[file.size()] != '.') {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(file.size() + 1, name.size() - file.size() - 5);
    return TryParse<pid_t>(digits);
}

bool IsGone(std::optional<pid_t> writer)
{
    return writer && *writer > 0 && ::kill(*writer, 0) != 0 && errno == ESRCH;
}

/// A write that was killed leaves its temporary file behind. Those of writers that are gone are removed; a live
/// writer, in this process or another, keeps its own. Whatever fails here is left as it is.
void RemoveLeftovers(std::string_view path)
{
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), error)) {
        if (IsGone(WriterOf(entry.path().filename().string(), name))) {
            ::unlink(entry.path().c_str());
        }
    }
}

/// A rename is a change of the folder, which the system may keep in memory for a while: until the folder is on the
/// disk too, a power cut can bring back the old file or none.
void SyncFolderOf(std::string_view path)
{
    FileStream::SyncFolder(std::filesystem::path(path).parent_path().string());
}

struct stat StatusOf(std::string_view path)
{
    struct stat status = {};
    if (::stat(std::string(path).c_str(), &status) != 0) {
        throw IoError("find", path, errno);
    }
    return status;
}

} // namespace

bool Exists(std::string_view path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

int64_t Size(std::string_view path)
{
    return StatusOf(path).st_size;
}

DateTime LastWriteTimeUtc(std::string_view path)
{
    const timespec time = StatusOf(path).st_mtim;
    return DateTime::FromUnixSeconds(time.tv_sec).AddTicks(time.tv_nsec / 100);
}

void SetLastWriteTimeUtc(std::string_view path, DateTime time)
{
    const std::array<timespec, 2> accessAndWrite = {
        timespec{0, UTIME_OMIT}, timespec{time.ToUnixSeconds(), time.Ticks() % TimeSpan::TicksPerSecond * 100}};
    if (::utimensat(AT_FDCWD, std::string(path).c_str(), accessAndWrite.data(), 0) != 0) {
        throw IoError("set the time of", path, errno);
    }
}

/// A read looks for leftovers once per file and process, since many files are read and never written.
void RemoveLeftoversOnce(std::string_view path)
{
    static std::mutex mutex;
    static auto* const done = new std::unordered_set<std::string>; // any thread, until the very end
    if (const std::scoped_lock lock(mutex); done->insert(std::string(path)).second) {
        RemoveLeftovers(path);
    }
}

Bytes ReadBytes(std::string_view path)
{
    RemoveLeftoversOnce(path);
    return FileStream(path, FileStream::Mode::Read).ReadToEnd();
}

std::string ReadText(std::string_view path)
{
    return std::string(WithoutByteOrderMark(AsText(ReadBytes(path))));
}

std::optional<Bytes> TryReadBytes(std::string_view path)
{
    try {
        return Exists(path) ? std::optional(ReadBytes(path)) : std::nullopt;
    } catch (const IoError&) {
        return std::nullopt;
    }
}

std::optional<std::string> TryReadText(std::string_view path)
{
    const std::optional<Bytes> bytes = TryReadBytes(path);
    return bytes ? std::optional(std::string(WithoutByteOrderMark(AsText(*bytes)))) : std::nullopt;
}

void WriteBytes(std::string_view path, ByteSpan bytes, Access access)
{
    // The thread's id keeps writers of the same file apart, also across processes.
    const std::string temporary = TemporaryNameOf(path, ::gettid());
    RemoveLeftovers(path);
    try {
        ::unlink(temporary.c_str());
        FileStream file(temporary,
                        access == Access::OwnerOnly ? FileStream::Mode::CreatePrivate : FileStream::Mode::Create);
        file.Write(bytes);
        file.Sync();
        if (std::rename(temporary.c_str(), std::string(path).c_str()) != 0) {
            throw IoError("replace", path, errno);
        }
        SyncFolderOf(path);
    } catch (const IoError&) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void WriteText(std::string_view path, std::string_view text, Access access)
{
    WriteBytes(path, AsBytes(text), access);
}

void RemoveLeftoversIn(std::string_view folder)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // "name.<writer>.tmp" beside the file "name".
        const std::string name = entry->path().filename().string();
        const size_t writer = name.size() > 4 ? name.rfind('.', name.size() - 5) : std::string::npos;
        if (writer != std::string::npos && writer > 0 && IsGone(WriterOf(name, name.substr(0, writer)))) {
            ::unlink(entry->path().c_str());
        }
    }
}

void AppendText(std::string_view path, std::string_view text)
{
    FileStream(path, FileStream::Mode::Append).Write(text);
}

void Copy(std::string_view from, std::string_view to)
{
    WriteBytes(to, ReadBytes(from));
}

void Move(std::string_view from, std::string_view to)
{
    Directory::Create(Path::GetDirectoryName(to));
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error == std::errc::cross_device_link) {
        Copy(from, to);
        Delete(from);
    } else if (error) {
        throw IoError("move", from, error.value());
    }
}

std::string SetAside(std::string_view path, std::string_view suffix)
{
    const std::string from(path);
    for (int number = 1;; ++number) {
        std::string to = number == 1 ? Concat(path, suffix) : Format("{0}{1}.{2}", path, suffix, number);
        // Not over an existing name, whatever else writes beside it meanwhile.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolderOf(to);
            return to;
        }
        if (errno != EEXIST) {
            throw IoError("set aside", path, errno);
        }
    }
}

bool Delete(std::string_view path)
{
    const std::string name(path);
    if (::unlink(name.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    // A read-only disk answers so before it looks for the file: what is not there is not there, whatever the reason.
    if (struct stat status = {}; error == ENOENT || error == ENOTDIR || ::lstat(name.c_str(), &status) != 0) {
        return false;
    }
    throw IoError("delete", path, error);
}

} // namespace base::File
