#include "base/files/TemporaryFolder.h"

#include "base/files/Directory.h"
#include "base/files/Path.h"
#include "base/object/Immortal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace base {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

/// A folder in the list of those that this process has now; made and freed outside the lock.
struct Listed
{
    std::string Path;
    Listed* Next = nullptr;
};

/// The temporary folders that this process has now. A signal's handler reads it while another thread may change it, so
/// it is guarded by a lock that the handler can wait for: a thread that holds it blocks the stop signals meanwhile, so
/// the handler never waits for the very thread that it interrupted, and another thread lets go of it soon, as it only
/// links or unlinks an entry meanwhile. It allocates nothing and calls nothing under the lock: a thread that waited
/// there for the allocator could wait for the very thread whose handler waits for it.
struct Registry
{
    std::atomic_flag Lock;
    Listed* First = nullptr;
    /// The process that installed the handler: a child between its fork and its exec has it too, and deletes nothing.
    pid_t Owner = 0;
};

Registry& Folders()
{
    return Immortal<Registry>();
}

/// Holds the registry's lock, with the stop signals blocked on this thread.
class Locked
{
public:
    Locked()
    {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : kStopSignals) {
            sigaddset(&stops, signal);
        }
        pthread_sigmask(SIG_BLOCK, &stops, &m_Before);
        while (Folders().Lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked()
    {
        Folders().Lock.clear(std::memory_order_release);
        pthread_sigmask(SIG_SETMASK, &m_Before, nullptr);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    sigset_t m_Before{};
};

/// An entry of the kernel's listing of a folder.
struct ListedEntry
{
    uint64_t Inode;
    int64_t Offset;
    unsigned short Length;
    unsigned char Type;
    char Name[1];
};

/// Deletes what lies in the open folder, then closes it, with only the calls that a signal's handler may make. A
/// listing that changes while it is read may skip a name, so the folder is read again until a pass deletes nothing.
void EmptyAndClose(int folder, int depth)
{
    constexpr int kDeepest = 64;
    constexpr int kPasses = 8;
    alignas(8) char listing[2048];
    bool deleted = true;
    for (int pass = 0; deleted && pass < kPasses; ++pass) {
        deleted = false;
        ::lseek(folder, 0, SEEK_SET);
        for (long size = 0; (size = ::syscall(SYS_getdents64, folder, listing, sizeof listing)) > 0;) {
            for (long at = 0; at < size;) {
                const auto* entry = reinterpret_cast<const ListedEntry*>(listing + at);
                at += entry->Length;
                const char* name = entry->Name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
                    continue;
                }
                if (entry->Type != DT_DIR && ::unlinkat(folder, name, 0) == 0) {
                    deleted = true;
                    continue;
                }
                if (depth < kDeepest) {
                    const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (inner >= 0) {
                        EmptyAndClose(inner, depth + 1);
                    }
                }
                if (::unlinkat(folder, name, AT_REMOVEDIR) == 0) {
                    deleted = true;
                }
            }
        }
    }
    ::close(folder);
}

void DeleteInHandler(const char* path)
{
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        EmptyAndClose(folder, 0);
    }
    ::rmdir(path);
}

/// Deletes the folders, then lets the signal end the process as it would have: the handler was reset as it began, and
/// the signal raised again waits until the handler returns.
void OnStopSignal(int signal)
{
    const int error = errno;
    Registry& registry = Folders();
    if (::getpid() == registry.Owner) {
        while (registry.Lock.test_and_set(std::memory_order_acquire)) {
        }
        for (const Listed* folder = registry.First; folder; folder = folder->Next) {
            DeleteInHandler(folder->Path.c_str());
        }
        registry.Lock.clear(std::memory_order_release);
    }
    ::raise(signal);
    errno = error;
}

/// A child that a fork made has only the thread that forked, and the parent's folders are not its own: it forgets
/// them, and a lock that another thread of the parent held at the fork.
void ForgetInForkedChild()
{
    Registry& registry = Folders();
    registry.First = nullptr;
    registry.Lock.clear(std::memory_order_release);
}

/// Under the lock. A signal that has a handler of the program's own, or that it ignores, stays as it is: the program
/// ends in its own way, and its destructors delete the folders.
void HandleStopSignals(Registry& registry)
{
    if (registry.Owner == ::getpid()) {
        return;
    }
    registry.Owner = ::getpid();
    for (const int signal : kStopSignals) {
        struct sigaction before{};
        if (::sigaction(signal, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) != 0 ||
            before.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction handler{};
        handler.sa_handler = &OnStopSignal;
        handler.sa_flags = SA_RESETHAND;
        sigfillset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

} // namespace

TemporaryFolder::TemporaryFolder(std::string_view prefix) : m_Root(Directory::CreateTemporary(prefix))
{
    // Once, outside the lock, as it allocates; a forked child keeps its parent's.
    static const int forget = ::pthread_atfork(nullptr, nullptr, &ForgetInForkedChild);
    (void)forget;
    auto* listed = new Listed{.Path = m_Root};
    const Locked lock;
    Registry& registry = Folders();
    HandleStopSignals(registry);
    listed->Next = registry.First;
    registry.First = listed;
}

TemporaryFolder::~TemporaryFolder()
{
    // Deleted before it leaves the list, so that a signal meanwhile deletes what is left of it.
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
    Listed* found = nullptr;
    {
        const Locked lock;
        for (Listed** at = &Folders().First; *at; at = &(*at)->Next) {
            if ((*at)->Path == m_Root) {
                found = *at;
                *at = found->Next;
                break;
            }
        }
    }
    delete found;
}

std::string TemporaryFolder::operator/(std::string_view relative) const
{
    return Path::Combine(m_Root, relative);
}

} // namespace base
