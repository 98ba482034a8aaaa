#pragma once

#include <string>
#include <vector>

// An error in the log fails the running test, unless the test has announced it with one of these.

namespace test {

/// The test fails unless an error that contains `text` is logged between now and its end. More than one may be.
void ExpectError(std::string text);

/// Errors that contain `text` may be logged, or not.
void AllowError(std::string text);

/// How many of the errors logged in this test so far contain `text`.
int CountErrors(const std::string& text = "");

/// Starts to watch the log for all tests of this program, and to put back for each test what every test must find as a
/// new process has it (the state that `KeepForEachTest` names, the random numbers unpinned).
void InstallErrorWatch();

} // namespace test
