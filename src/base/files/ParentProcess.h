#pragma once

#include <string>

namespace base {

/// The variable by which a program asks one that it starts to end with it; its value is the starting process's id.
/// Tests and benchmarks set it for the programs that they start, so that a run stopped by a signal or a time-out leaves
/// no sandbox, client or test process behind, with its folders. A user's sandbox, started by hand, lives on its own.
constexpr const char* kEndWithParentVariable = "Q7_END_WITH_PARENT";

/// "Q7_END_WITH_PARENT=<this process>", for the environment of a program that this process starts.
std::string EndWithThisProcess();

/// Where the variable names this process's parent, the process gets SIGTERM once the parent ends, and at once where it
/// has ended already; the variable is taken away, so that the programs that this one starts do not take it for their
/// own. Before any thread starts.
void EndWithParent();

} // namespace base
