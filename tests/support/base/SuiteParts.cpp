/*
 * Splits a gtest program's tests into parts drawn from a seed and runs one of them by narrowing
 * gtest's filter. KeepOnlyTheGivenPart leads: it takes the part out of the arguments, fixes the
 * seed, deals all registered tests with DrawSuiteParts and has PartFilter write the new filter.
 * Processes given the same seed, count and tests work out the same deal on their own, so they need
 * not talk to each other.
 */
#include "support/base/SuiteParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>

namespace test {
namespace {

constexpr std::string_view kPartFlag = "--part=";
// gtest takes its seeds from 1 to this.
constexpr std::uint32_t kLargestSeed = 99999;

// Reads the whole text as a number of at least 1: trailing letters, as in "2x", leave `end` short
// of the text's end, and a number too large for an int gives an error.
std::optional<int> ParseCount(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

// The total counts take in tests that the filter or a DISABLED_ name leaves out, so the deal does
// not depend on the filter.
std::vector<std::string> AllTestNames()
{
    std::vector<std::string> names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
        const testing::TestSuite& tests = *unit.GetTestSuite(suite);
        for (int test = 0; test < tests.total_test_count(); ++test) {
            const testing::TestInfo& info = *tests.GetTestInfo(test);
            names.push_back(std::string(info.test_suite_name()) + "." + info.name());
        }
    }
    return names;
}

} // namespace

std::optional<SuitePart> ParseSuitePart(std::string_view text)
{
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    // "2/4" gives part 2 of 4, while "3/2" and "1/2/3" give nothing, the last because the rest,
    // "2/3", does not parse as one count.
    const std::optional<int> index = ParseCount(text.substr(0, slash));
    const std::optional<int> count = ParseCount(text.substr(slash + 1));
    if (!index || !count || *index > *count) {
        return std::nullopt;
    }
    return SuitePart{.Index = *index, .Count = *count};
}

std::vector<std::vector<std::string>> DrawSuiteParts(std::vector<std::string> names, std::uint32_t seed, int count)
{
    // Sorted first, so that only the names and the seed decide; the engine's numbers are the same everywhere, and the
    // shuffle is written out here because the standard library's may differ between libraries.
    std::sort(names.begin(), names.end());
    std::mt19937 random(seed);
    // Each round settles the last open place with one of the first `left` names, itself among
    // them; the loop does not run for fewer than two names.
    for (size_t left = names.size(); left > 1; --left) {
        std::swap(names[left - 1], names[random() % left]);
    }
    std::vector<std::vector<std::string>> parts(static_cast<size_t>(std::max(count, 1)));
    // Seven names in three parts go out as 3, 2 and 2.
    for (size_t dealt = 0; dealt < names.size(); ++dealt) {
        parts[dealt % parts.size()].push_back(std::move(names[dealt]));
    }
    return parts;
}

std::string PartFilter(const std::string& filter, const std::vector<std::string>& part,
                       const std::vector<std::string>& others)
{
    // A filter is "positive-negative", each a list joined by ':'. gtest prints it, so the shorter list is taken where
    // either would do.
    const bool keepsAll = filter.empty() || filter == "*";
    std::string result = keepsAll ? "" : filter;
    // With the others B.x and B.y, "A.*" becomes "A.*-B.x:B.y", while "A.*-A.z" already has its
    // negative list and becomes "A.*-A.z:B.x:B.y".
    char joint = keepsAll ? '\0' : (result.find('-') == std::string::npos ? '-' : ':');
    for (const std::string& name : keepsAll ? part : others) {
        if (joint != '\0') {
            result += joint;
        }
        result += name;
        joint = ':';
    }
    // An empty part keeps nothing, which no list of names says.
    return keepsAll && part.empty() ? "-*" : result;
}

bool KeepOnlyTheGivenPart(int& argc, char** argv)
{
    std::optional<SuitePart> part;
    int kept = 1;
    for (int argument = 1; argument < argc; ++argument) {
        const std::string_view text = argv[argument];
        if (!text.starts_with(kPartFlag)) {
            argv[kept++] = argv[argument];
            continue;
        }
        part = ParseSuitePart(text.substr(kPartFlag.size()));
        if (!part) {
            std::fprintf(stderr, "%s: the part must be I/N, with I from 1 to N: %s\n", argv[0], argv[argument]);
            return false;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!part) {
        return true;
    }

    // gtest's own reading of its seed, so that the parts are drawn from the seed that it prints.
    const auto given = static_cast<std::uint32_t>(GTEST_FLAG_GET(random_seed));
    // 0 becomes 1, 99999 stays, and 100000 wraps round to 1.
    const std::uint32_t seed = given == 0 ? 1 : (given - 1) % kLargestSeed + 1;
    GTEST_FLAG_SET(random_seed, static_cast<int32_t>(seed));
    // gtest registers parameterised tests while it initialises, so they would be missing from the
    // names before that.
    const std::vector<std::string> names = AllTestNames();
    std::vector<std::vector<std::string>> parts = DrawSuiteParts(names, seed, part->Count);
    std::vector<std::string> others;
    for (size_t other = 0; other < parts.size(); ++other) {
        if (static_cast<int>(other) + 1 != part->Index) {
            others.insert(others.end(), parts[other].begin(), parts[other].end());
        }
    }
    // Read before it is replaced, since the replay line must give the filter as it was passed, to
    // be narrowed again.
    const std::string filter = GTEST_FLAG_GET(filter);
    GTEST_FLAG_SET(filter, PartFilter(filter, parts[static_cast<size_t>(part->Index) - 1], others));

    std::string replay = std::string(argv[0]) + (GTEST_FLAG_GET(shuffle) ? " --gtest_shuffle" : "") +
                         " --gtest_random_seed=" + std::to_string(seed) + " --part=" + std::to_string(part->Index) +
                         "/" + std::to_string(part->Count);
    if (filter != "*" && !filter.empty()) {
        replay += " '--gtest_filter=" + filter + "'";
    }
    std::printf("Note: part %d of %d of this program's %zu tests, %zu of them in this part, drawn with the seed %u%s; "
                "to replay it: %s\n",
                part->Index, part->Count, names.size(), parts[static_cast<size_t>(part->Index) - 1].size(), seed,
                given == 0 ? " since none was given" : "", replay.c_str());
    // Written out now, so that a test that crashes does not take the line with it.
    std::fflush(stdout);
    return true;
}

} // namespace test
