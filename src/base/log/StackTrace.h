#pragma once

#include <string>

namespace base {

/// The calls that lead here, one line "file:function:line" each, from the caller of this function (frame 0)
/// outwards: the frames from `startIndex` up to `startIndex + traceCount`, or fewer where the stack ends. File and
/// line come from the program's debug line tables; without them a line reads ":function:0", and a frame whose
/// function is unknown "::0". Any thread; the first call reads the tables, which may take a moment.
std::string StackTrace(int startIndex = 0, int traceCount = 5);

} // namespace base
