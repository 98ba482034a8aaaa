#include "support/base/MemoryRoom.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test {
namespace {

/// Growth of a claimant's private memory below this is not counted as growth: the sanitizers' allocator and the
/// kernel's accounting move by a few megabytes while a program only waits.
constexpr std::uint64_t kGrowthStep = 16ULL << 20;

/// How often a program that has waited its whole wait tries the lock once more, ten milliseconds apart, before it
/// starts without claiming.
constexpr int kLateLockAttempts = 100;

/// One line of the table: a program that passed the gate and what it claimed. The times are of the machine's
/// monotonic clock, which all processes share.
struct Claim
{
    pid_t Pid = 0;
    /// The process's start in the kernel's ticks since boot, so that a later process with the same id is not taken for
    /// it.
    std::uint64_t Start = 0;
    std::uint64_t Bytes = 0;
    std::int64_t SettleMs = 0;
    /// Its private memory when it last grew, and when that was.
    std::uint64_t Private = 0;
    std::int64_t GrewAtMs = 0;
};

std::int64_t NowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

/// When a process began, or nothing if it has ended (a zombie holds no memory but its entry).
std::optional<std::uint64_t> StartOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) {
        return std::nullopt;
    }
    // The name in parentheses may hold spaces and parentheses itself; the fields after it are plain.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X" || state == "x") {
        return std::nullopt;
    }
    // The start is field 22; the state was field 3.
    std::string skipped;
    for (int field = 4; field < 22; ++field) {
        fields >> skipped;
    }
    std::uint64_t start = 0;
    if (!(fields >> start)) {
        return std::nullopt;
    }
    return start;
}

std::uint64_t PrivateMemoryOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::uint64_t kilobytes = 0;
        if (fields >> key >> kilobytes && key == "RssAnon:") {
            return kilobytes * 1024;
        }
    }
    return 0;
}

/// Lines that do not read whole (a program killed while it wrote the table) are dropped: a claim lost costs less
/// than a table that holds every program back.
std::vector<Claim> ParseClaims(const std::string& text)
{
    std::vector<Claim> claims;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (lines.eof()) {
            break;
        }
        std::istringstream fields(line);
        Claim claim;
        std::string rest;
        if (fields >> claim.Pid >> claim.Start >> claim.Bytes >> claim.SettleMs >> claim.Private >> claim.GrewAtMs &&
            !(fields >> rest) && claim.Pid > 0) {
            claims.push_back(claim);
        }
    }
    return claims;
}

std::string FormatClaims(const std::vector<Claim>& claims)
{
    std::string text;
    for (const Claim& claim : claims) {
        text += std::to_string(claim.Pid) + " " + std::to_string(claim.Start) + " " + std::to_string(claim.Bytes) +
                " " + std::to_string(claim.SettleMs) + " " + std::to_string(claim.Private) + " " +
                std::to_string(claim.GrewAtMs) + "\n";
    }
    return text;
}

/// The claims that still hold, each with what it has grown by so far, and what they have not taken yet. Drops those
/// of ended processes, those that have settled, and the one of `replaced`, which is claiming anew.
struct Reckoning
{
    std::vector<Claim> Live;
    std::uint64_t Outstanding = 0;
};

Reckoning Reckon(const std::vector<Claim>& claims, pid_t replaced)
{
    const std::int64_t now = NowMs();
    Reckoning reckoning;
    for (Claim claim : claims) {
        if (claim.Pid == replaced) {
            continue;
        }
        const std::optional<std::uint64_t> start = StartOf(claim.Pid);
        if (!start || *start != claim.Start) {
            continue;
        }
        const std::uint64_t taken = PrivateMemoryOf(claim.Pid);
        if (taken > claim.Private + kGrowthStep) {
            claim.Private = taken;
            claim.GrewAtMs = now;
        }
        if (now - claim.GrewAtMs >= claim.SettleMs) {
            continue;
        }
        reckoning.Outstanding += claim.Bytes - std::min(claim.Bytes, taken);
        reckoning.Live.push_back(claim);
    }
    return reckoning;
}

/// The table, open and locked. Only a regular file of this user's, reached without a link, is used: the temporary
/// folder is shared with other users.
class LockedTable
{
public:
    explicit LockedTable(const std::filesystem::path& path)
    {
        m_File = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat status{};
        if (m_File >= 0 && (::fstat(m_File, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid())) {
            ::close(m_File);
            m_File = -1;
        }
    }
    LockedTable(const LockedTable&) = delete;
    LockedTable& operator=(const LockedTable&) = delete;
    ~LockedTable()
    {
        if (m_File >= 0) {
            ::close(m_File);
        }
    }

    bool IsOpen() const { return m_File >= 0; }

    /// Never waits for the lock: a program stopped while it held it must hold no other back for longer than a step.
    bool TryLock() { return ::flock(m_File, LOCK_EX | LOCK_NB) == 0; }
    void Unlock() { ::flock(m_File, LOCK_UN); }

    std::vector<Claim> Read() const
    {
        std::string text;
        char bytes[4096];
        for (off_t offset = 0;;) {
            const ssize_t count = ::pread(m_File, bytes, sizeof bytes, offset);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            text.append(bytes, static_cast<size_t>(count));
            offset += count;
        }
        return ParseClaims(text);
    }

    void Write(const std::vector<Claim>& claims) const
    {
        const std::string text = FormatClaims(claims);
        for (size_t written = 0; written < text.size();) {
            const ssize_t count =
                ::pwrite(m_File, text.data() + written, text.size() - written, static_cast<off_t>(written));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return;
            }
            written += static_cast<size_t>(count);
        }
        (void)::ftruncate(m_File, static_cast<off_t>(text.size()));
    }

private:
    int m_File = -1;
};

} // namespace

std::optional<std::uint64_t> AvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return std::nullopt;
}

std::filesystem::path MemoryGate::DefaultTable()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        folder = "/tmp";
    }
    return folder / ("q7-memory-claims-" + std::to_string(::getuid()));
}

MemoryGatePass PassMemoryGate(const MemoryGate& gate)
{
    MemoryGatePass pass;
    if (std::getenv(kNoMemoryWaitVariable) != nullptr) {
        return pass;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> step(50, 250);
    LockedTable table(gate.Table);
    if (!table.IsOpen()) {
        std::cerr << "test: the table of memory claims " << gate.Table
                  << " cannot be used; waiting for the room alone\n";
    }
    bool isToldOnce = false;
    for (;;) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        const bool isLate = waited >= gate.Wait;
        bool isLocked = table.IsOpen() && table.TryLock();
        // Others that came late at the same moment hold the lock in turn, each for a moment; only a holder that never
        // lets go (one stopped in the gate) keeps a late program from claiming.
        for (int attempt = 0; !isLocked && isLate && table.IsOpen() && attempt < kLateLockAttempts; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            isLocked = table.TryLock();
        }
        // Without the lock the claims of others are not known; it waits for the lock, except once it is late.
        if (isLocked || !table.IsOpen() || isLate) {
            Reckoning reckoning;
            if (isLocked) {
                reckoning = Reckon(table.Read(), ::getpid());
            }
            const std::optional<std::uint64_t> available = gate.Available();
            const std::uint64_t free = available ? *available - std::min(*available, reckoning.Outstanding) : gate.Room;
            pass.IsRoomFound = (isLocked || !table.IsOpen()) && free >= gate.Room;
            if (pass.IsRoomFound || isLate) {
                if (isLocked) {
                    const pid_t self = ::getpid();
                    const std::optional<std::uint64_t> selfStart = StartOf(self);
                    if (selfStart) {
                        const std::int64_t now = NowMs();
                        reckoning.Live.push_back({.Pid = self,
                                                  .Start = *selfStart,
                                                  .Bytes = gate.Claim,
                                                  .SettleMs = gate.Settle.count(),
                                                  .Private = PrivateMemoryOf(self),
                                                  .GrewAtMs = now});
                        pass.IsClaimed = true;
                    }
                    table.Write(reckoning.Live);
                }
                if (!isLocked && table.IsOpen()) {
                    std::cerr << "test: the table of memory claims was locked throughout " << waited.count()
                              << " ms; starting all the same\n";
                } else if (!pass.IsRoomFound) {
                    std::cerr << "test: " << (free >> 20) << " MiB of memory left beside the claims of others after "
                              << waited.count() << " ms of waiting for " << (gate.Room >> 20)
                              << "; starting all the same\n";
                }
                pass.Waited = waited;
                return pass;
            }
            if (isLocked) {
                table.Write(reckoning.Live);
            }
            if (!isToldOnce) {
                std::cerr << "test: waiting for memory, " << (free >> 20) << " MiB left beside "
                          << (reckoning.Outstanding >> 20) << " MiB that " << reckoning.Live.size()
                          << " programs begun before have claimed\n";
                isToldOnce = true;
            }
        }
        if (isLocked) {
            table.Unlock();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(step(random)));
    }
}

std::chrono::milliseconds WaitForMemoryRoom()
{
    return PassMemoryGate(MemoryGate{}).Waited;
}

std::uint64_t ClaimedMemory(const MemoryGate& gate)
{
    LockedTable table(gate.Table);
    if (!table.IsOpen()) {
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + gate.Wait;
    while (!table.TryLock() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Reckon(table.Read(), 0).Outstanding;
}

} // namespace test
