/*
 * Ties a child's life to its parent's: the parent puts its process id in the child's environment,
 * and the child checks that id before it asks the kernel for SIGTERM at the parent's end.
 */
#include "base/files/ParentProcess.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace base {

std::string EndWithThisProcess()
{
    return std::string(kEndWithParentVariable) + "=" + std::to_string(::getpid());
}

void EndWithParent()
{
    const char* value = std::getenv(kEndWithParentVariable);
    if (!value) {
        return;
    }
    // Parsed before the variable is removed, since the view points into the environment.
    const std::string_view text(value);
    pid_t parent = 0;
    const bool read = std::from_chars(text.data(), text.data() + text.size(), parent).ec == std::errc();
    ::unsetenv(kEndWithParentVariable);
    if (!read || parent <= 0) {
        return;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before the request took hold.
    if (::getppid() != parent) {
        ::kill(::getpid(), SIGTERM);
    }
}

} // namespace base
