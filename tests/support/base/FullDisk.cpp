#include "support/base/FullDisk.h"

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace test {
namespace {

void SetLimit(rlim_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("the limit of a file's size cannot be set");
    }
}

} // namespace

FullDisk::FullDisk(size_t bytes)
{
    // A write beyond the limit fails with EFBIG, once the signal that would end the process is ignored.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_Before = limit.rlim_cur;
    SetLimit(bytes);
}

FullDisk::~FullDisk()
{
    SetLimit(m_Before);
}

} // namespace test
