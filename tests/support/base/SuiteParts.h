#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A suite's run in one process can be split into parts, each a process of its own, so that no single run holds the
// others up. Which test goes to which part is drawn from the run's seed: each seed puts other tests together in a
// process, and every test lies in exactly one part of every seed.

namespace test {

/// Part `Index` (from 1) of `Count`.
struct SuitePart
{
    int Index = 1;
    int Count = 1;
};

/// "I/N" with 1 <= I <= N; nothing for anything else.
std::optional<SuitePart> ParseSuitePart(std::string_view text);

/// The names dealt into `count` parts in an order drawn from `seed`: each name in exactly one part, and the parts'
/// sizes differing by one at most. The same names and seed give the same parts in any order of the names, on any
/// machine.
std::vector<std::vector<std::string>> DrawSuiteParts(std::vector<std::string> names, std::uint32_t seed, int count);

/// A test filter that keeps of what `filter` keeps only the tests named in `part` (full names, "Suite.Name"), given
/// the tests of the other parts, `others`: the part's names when `filter` keeps every test, else `filter` less those.
std::string PartFilter(const std::string& filter, const std::vector<std::string>& part,
                       const std::vector<std::string>& others);

/// Takes `--part=I/N` out of the arguments, after gtest has taken its own, and narrows gtest's filter to that part of
/// the program's tests, drawn from gtest's seed; a run given no seed takes the seed 1 for its parts and its order, so
/// that the parts of one run still share it. Prints which part runs and how to replay it. False, with the reason on
/// the error output, for a part that is no "I/N".
bool KeepOnlyTheGivenPart(int& argc, char** argv);

} // namespace test
