#pragma once

#include "base/files/TemporaryFolder.h"
#include "support/base/BlockUntil.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

/// This test binary run again as a child process for the tests that `filter` names, with more environment variables
/// ("NAME=value"). Its standard output is read line by line; the lines that begin with `prefix` are kept without it.
/// The child is killed when this ends, unless it was waited for. Its temporary folder (`TMPDIR`) is one of its own,
/// removed once the child has ended: a child that is killed leaves its profile and its servers' data behind, and the
/// kills of a whole run left thousands of folders on the machine.
class TestChild
{
public:
    TestChild(const std::string& filter, const std::vector<std::string>& variables, std::string prefix);
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;
    ~TestChild();

    /// Reads lines until a kept one begins with `marker`; false if the child ended first or took longer than `limit`,
    /// by default as long as only a hang takes.
    bool WaitFor(const std::string& marker, std::chrono::milliseconds limit = kHangLimit);
    /// Kills it, as a crash or `kill -9` would, and gives what `Wait` gives: -SIGKILL unless it had ended before.
    int Kill();
    /// The exit status, or minus the signal that ended the child.
    int Wait();
    pid_t Pid() const { return m_Pid; }
    /// The number after "name " among the kept lines, or -1.
    int Figure(const std::string& name) const;

    std::vector<std::string> Lines;
    /// Everything that it printed, for a failure's message.
    std::string Output;

private:
    std::string m_Prefix;
    /// Destroyed after the destructor's kill and wait.
    base::TemporaryFolder m_Scratch;
    pid_t m_Pid = 0;
    int m_Output = -1;
    std::string m_Buffer;
};

} // namespace test
