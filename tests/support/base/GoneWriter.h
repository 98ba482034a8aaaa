#pragma once

#include <sys/types.h>

namespace test {

/// The id of a process that has ended, which no thread has any more: the writer that a kill leaves in the name of the
/// temporary file of its write.
pid_t GoneWriter();

} // namespace test
