/*
 * Wraps a descriptor in an unbuffered stream whose reads, writes and seeks share the kernel's file
 * position. Calls that must succeed go through Attempt, which repeats them after a signal and
 * turns other failures into exceptions. Syncs of files and folders go through Synced instead,
 * which runs the process-wide hook first and adds the time to a counter of the calling thread.
 * Written data is sure to outlast a power cut only after Sync.
 */
#include "base/files/FileStream.h"

#include "base/files/Directory.h"
#include "base/files/DiskFullError.h"
#include "base/files/Path.h"
#include "base/text/Format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

namespace base {
namespace {

int FlagsOf(FileStream::Mode mode)
{
    switch (mode) {
    case FileStream::Mode::Create:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case FileStream::Mode::CreatePrivate:
        // O_EXCL refuses a name that exists, even a symbolic link. So the constructor's 0600
        // surely applies, as open sets permissions only on a file that it makes.
        return O_WRONLY | O_CREAT | O_EXCL;
    case FileStream::Mode::Append:
        return O_WRONLY | O_CREAT | O_APPEND;
    case FileStream::Mode::ReadWrite:
        return O_RDWR | O_CREAT;
    case FileStream::Mode::Read:
        break;
    }
    return O_RDONLY;
}

/// Makes a system call, again if a signal interrupts it.
template <class Call>
auto Attempt(std::string_view action, std::string_view path, Call call)
{
    while (true) {
        const auto result = call();
        if (result >= 0) {
            return result;
        }
        if (errno != EINTR) {
            ThrowIoError(action, path, errno);
        }
    }
}

struct HookState
{
    std::mutex Mutex;
    std::shared_ptr<const FileStream::SyncHook> Hook;
};

HookState& Hooks()
{
    static auto* const state = new HookState; // any thread, until the very end
    return *state;
}

/// On the machine's clock, which a test's manual clock does not stop.
thread_local std::chrono::steady_clock::duration t_Synced{};

/// Runs the hook and then the sync, and counts the time of both for the thread, however the sync ends.
template <class Sync>
void Synced(std::string_view path, Sync sync)
{
    // Declared before the hook and the sync run, so that its destructor adds the time even when
    // one of them throws.
    const struct Counted
    {
        std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
        Counted() = default;
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
        ~Counted() { t_Synced += std::chrono::steady_clock::now() - Start; }
    } counted;
    // Copied under the lock but run outside it: a slow hook holds up no other thread's sync, and a
    // hook may itself call SetSyncHook without a deadlock. The shared pointer keeps it alive if it
    // is replaced meanwhile.
    std::shared_ptr<const FileStream::SyncHook> hook;
    {
        HookState& state = Hooks();
        const std::scoped_lock lock(state.Mutex);
        hook = state.Hook;
    }
    if (hook) {
        (*hook)(path);
    }
    sync();
}

} // namespace

FileStream::FileStream(std::string_view path, Mode mode) : m_Path(path)
{
    if (mode != Mode::Read) {
        Directory::Create(Path::GetDirectoryName(path));
    }
    const mode_t permissions = mode == Mode::CreatePrivate ? 0600 : 0666;
    m_Descriptor =
        Attempt("open", path, [&] { return ::open(m_Path.c_str(), FlagsOf(mode) | O_CLOEXEC, permissions); });
    // O_APPEND alone puts each write at the end; the seek makes Position() tell the end before the
    // first write too. Its result is ignored, so what cannot seek still opens.
    if (mode == Mode::Append) {
        ::lseek(m_Descriptor, 0, SEEK_END);
    }
}

FileStream::FileStream(FileStream&& other) noexcept
    : m_Path(std::move(other.m_Path)), m_Descriptor(std::exchange(other.m_Descriptor, -1))
{}

FileStream& FileStream::operator=(FileStream&& other) noexcept
{
    // The old descriptor passes to `other` and is closed when that is destroyed, not here.
    std::swap(m_Path, other.m_Path);
    std::swap(m_Descriptor, other.m_Descriptor);
    return *this;
}

FileStream::~FileStream()
{
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
    }
}

int64_t FileStream::Size() const
{
    struct stat status = {};
    Attempt("measure", m_Path, [&] { return ::fstat(m_Descriptor, &status); });
    return status.st_size;
}

int64_t FileStream::Position() const
{
    return Attempt("seek in", m_Path, [&] { return ::lseek(m_Descriptor, 0, SEEK_CUR); });
}

void FileStream::Seek(int64_t position)
{
    Attempt("seek in", m_Path, [&] { return ::lseek(m_Descriptor, position, SEEK_SET); });
}

size_t FileStream::Read(std::span<uint8_t> buffer)
{
    std::span<uint8_t> rest = buffer;
    while (!rest.empty()) {
        const ssize_t count = Attempt("read", m_Path, [&] { return ::read(m_Descriptor, rest.data(), rest.size()); });
        if (count == 0) {
            break;
        }
        rest = rest.subspan(static_cast<size_t>(count));
    }
    return buffer.size() - rest.size();
}

Bytes FileStream::ReadBytes(size_t count)
{
    // Checked before the buffer is made, so a huge count allocates nothing. The difference is
    // signed: at position 120 of 100 bytes it is -20, which a plain comparison with size_t would
    // turn into a huge number.
    if (std::cmp_less_equal(count, Size() - Position())) {
        Bytes bytes(count);
        // Comes out short if the file shrinks after the check above.
        if (Read(bytes) == count) {
            return bytes;
        }
    }
    throw IoError(Format("The file '{0}' ends before the {1} bytes that were asked for.", m_Path, count));
}

Bytes FileStream::ReadToEnd()
{
    // The size is a hint only: the system's own files report none, and a file may grow meanwhile.
    Bytes bytes(static_cast<size_t>(std::clamp<int64_t>(Size() - Position(), 0, int64_t{1} << 31)));
    // Cuts the buffer to what was read. The loop then fetches what the hint missed: for a reported
    // size of 0, the whole content, in pieces of up to 4096 bytes.
    bytes.resize(Read(bytes));
    std::array<uint8_t, 4096> more;
    while (const size_t count = Read(more)) {
        bytes.insert(bytes.end(), more.data(), more.data() + count);
    }
    return bytes;
}

void FileStream::Write(ByteSpan bytes)
{
    // The system may take less than it was given: of 10 bytes with 4 taken, the next round writes
    // the last 6.
    while (!bytes.empty()) {
        const ssize_t count =
            Attempt("write", m_Path, [&] { return ::write(m_Descriptor, bytes.data(), bytes.size()); });
        bytes = bytes.subspan(static_cast<size_t>(count));
    }
}

void FileStream::Sync()
{
    Synced(m_Path, [&] { Attempt("flush", m_Path, [&] { return ::fdatasync(m_Descriptor); }); });
}

void FileStream::SyncFolder(std::string_view folder)
{
    // The parent of a bare file name is empty, which means the current folder.
    const std::string name = folder.empty() ? "." : std::string(folder);
    Synced(name, [&] {
        const int descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) {
            ::fsync(descriptor);
            ::close(descriptor);
        }
    });
}

std::chrono::steady_clock::duration FileStream::TimeSyncedByThisThread()
{
    return t_Synced;
}

void FileStream::SetSyncHook(SyncHook hook)
{
    HookState& state = Hooks();
    const std::scoped_lock lock(state.Mutex);
    // An empty function is stored as null, the one case that Synced tests for.
    state.Hook = hook ? std::make_shared<const SyncHook>(std::move(hook)) : nullptr;
}

} // namespace base
