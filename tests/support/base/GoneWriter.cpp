/*
 * Forks a child that ends at once and waits for it, since an unreaped child would keep its id.
 */
#include "support/base/GoneWriter.h"

#include <sys/wait.h>
#include <unistd.h>

namespace test {

pid_t GoneWriter()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace test
