/*
 * Runs this same test binary again for a few tests and follows it through a pipe. The constructor
 * builds the child's environment and spawns it, WaitFor turns the pipe's bytes into `Output` and
 * `Lines`, and Figure looks only at the lines that WaitFor has already read. Wait collects the
 * child and sets `m_Pid` to 0, which tells the destructor that there is nothing left to kill.
 */
#include "support/base/TestChild.h"

#include "base/files/ParentProcess.h"
#include "base/text/Parse.h"
#include "support/base/MemoryRoom.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

TestChild::TestChild(const std::string& filter, const std::vector<std::string>& variables, std::string prefix)
    : m_Prefix(std::move(prefix))
{
    int pipe[2] = {};
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    // A variable that the test gives replaces the one of this process: a child's child would read the first of two.
    const auto given = [&](std::string_view entry) {
        // The name keeps its '=', so a given "PATH=/x" replaces PATH but not PATHS.
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        return name == "TMPDIR=" ||
               std::ranges::any_of(variables, [&](const std::string& variable) { return variable.starts_with(name); });
    };
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        if (!given(*entry)) {
            all.emplace_back(*entry);
        }
    }
    all.insert(all.end(), variables.begin(), variables.end());
    all.emplace_back("TMPDIR=" + m_Scratch.Root());
    all.push_back(base::EndWithThisProcess());
    // The parent already waited for room, and its wait for the child runs meanwhile.
    all.emplace_back(std::string(kNoMemoryWaitVariable) + "=1");
    std::vector<char*> environment;
    // Pointers are taken only once `all` is complete, since its growth could move the strings.
    for (std::string& variable : all) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filterArgument = "--gtest_filter=" + filter;
    char* arguments[] = {program.data(), filterArgument.data(), nullptr};
    const int failed = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, arguments, environment.data());
    // The parent's write end must be closed too, or a read would not see the end of the output
    // once the child has gone.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    m_Output = pipe[0];
    if (failed != 0) {
        m_Pid = 0;
        throw std::runtime_error("the child did not start");
    }
}

TestChild::~TestChild()
{
    // A kill of pid 0 would signal this process's whole group.
    if (m_Pid > 0) {
        Kill();
    }
    ::close(m_Output);
}

bool TestChild::WaitFor(const std::string& marker, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Lines already buffered come first; what follows the matching line stays in `m_Buffer`
        // for the next call.
        for (size_t end = m_Buffer.find('\n'); end != std::string::npos; end = m_Buffer.find('\n')) {
            const std::string line = m_Buffer.substr(0, end);
            m_Buffer.erase(0, end + 1);
            Output += line + "\n";
            if (line.starts_with(m_Prefix)) {
                Lines.push_back(line.substr(m_Prefix.size()));
                if (Lines.back().starts_with(marker)) {
                    return true;
                }
            }
        }
        pollfd ready{.fd = m_Output, .events = POLLIN};
        // Rounded up, so that the last fraction of a millisecond does not spin with a timeout of
        // 0; a negative timeout would make poll wait for ever.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (::poll(&ready, 1, static_cast<int>(std::clamp<int64_t>(left.count(), 0, 1000))) > 0) {
            char bytes[4096];
            const ssize_t count = ::read(m_Output, bytes, sizeof bytes);
            if (count <= 0) {
                return false;
            }
            m_Buffer.append(bytes, static_cast<size_t>(count));
        }
    }
    return false;
}

int TestChild::Kill()
{
    ::kill(m_Pid, SIGKILL);
    return Wait();
}

int TestChild::Wait()
{
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = 0;
    // An exit with 3 gives 3, and an end by SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

int TestChild::Figure(const std::string& name) const
{
    for (const std::string& line : Lines) {
        // The space keeps "frames" from matching "framesLate 3"; the first line that fits counts.
        if (line.starts_with(name + " ")) {
            return base::Parse<int>(line.substr(name.size() + 1));
        }
    }
    return -1;
}

} // namespace test
