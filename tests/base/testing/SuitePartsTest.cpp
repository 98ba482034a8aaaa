/*
 * Checks how the tests of a program are split into parts by a seed, first on the functions alone
 * and then on the whole program. The drawing tests feed made-up names to the split and look at
 * coverage, balance and repeatability. The parsing and filter tests fix which part arguments are
 * accepted and which gtest filter a part becomes. The last two run this program again with a
 * listing flag, so that nothing is executed, and compare what each part would run with the
 * undivided run.
 */
#include "support/base/SuiteParts.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sys/wait.h>

namespace test {
namespace {

// The running number keeps the names distinct while the suites repeat after seven: name 8 is
// "Suite1.Test8". The list is therefore not in alphabetical order once count exceeds 7.
std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int name = 0; name < count; ++name) {
        names.push_back("Suite" + std::to_string(name % 7) + ".Test" + std::to_string(name));
    }
    return names;
}

TEST(SuiteParts, EveryNameLiesInExactlyOnePartOfEverySeedAndThePartsDifferByOneAtMost)
{
    // Covers no names at all, fewer names than parts, and uneven division: 580 names in 7 parts
    // make six parts of 83 and one of 82.
    for (const int count : {0, 1, 2, 5, 580}) {
        for (const int partCount : {1, 2, 4, 7}) {
            for (const std::uint32_t seed : {1U, 2U, 4242U, 99999U}) {
                SCOPED_TRACE(std::to_string(count) + " names in " + std::to_string(partCount) + " parts, seed " +
                             std::to_string(seed));
                const std::vector<std::vector<std::string>> parts = DrawSuiteParts(Names(count), seed, partCount);
                ASSERT_EQ(parts.size(), static_cast<size_t>(partCount));
                // A multiset keeps duplicates, so a name dealt twice fails the comparison just as
                // a lost one does.
                std::multiset<std::string> dealt;
                size_t smallest = SIZE_MAX;
                size_t largest = 0;
                for (const std::vector<std::string>& part : parts) {
                    dealt.insert(part.begin(), part.end());
                    smallest = std::min(smallest, part.size());
                    largest = std::max(largest, part.size());
                }
                const std::vector<std::string> names = Names(count);
                EXPECT_EQ(dealt, std::multiset<std::string>(names.begin(), names.end()));
                EXPECT_LE(largest - smallest, 1U);
            }
        }
    }
}

TEST(SuiteParts, TheSameSeedGivesTheSamePartsWhateverTheOrderOfTheNames)
{
    std::vector<std::string> names = Names(100);
    const std::vector<std::vector<std::string>> parts = DrawSuiteParts(names, 77, 4);
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(DrawSuiteParts(names, 77, 4), parts);
    // A second order that is neither sorted nor reversed: the list now begins with what was its
    // 38th name.
    std::rotate(names.begin(), names.begin() + 37, names.end());
    EXPECT_EQ(DrawSuiteParts(names, 77, 4), parts);
    // The draw is the same on every machine, so a seed printed by one replays on another: the Mersenne twister's
    // numbers, which the standard fixes, taken modulo the names left, worked out by hand.
    EXPECT_EQ(DrawSuiteParts(Names(5), 1, 2),
              (std::vector<std::vector<std::string>>{{"Suite1.Test1", "Suite4.Test4", "Suite0.Test0"},
                                                     {"Suite2.Test2", "Suite3.Test3"}}));
}

// Unlike a split by the tests' places in the program, each seed puts other tests together in a process, so that over
// runs every test meets every other.
TEST(SuiteParts, OtherSeedsPutOtherTestsTogetherAndOverSeedsEveryPairMeets)
{
    const std::vector<std::string> names = Names(60);
    std::set<std::vector<std::vector<std::string>>> draws;
    // Holds ordered pairs, and each name also meets itself, so full coverage of 60 names is 60 *
    // 60 = 3600 entries.
    std::set<std::pair<std::string, std::string>> met;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const std::vector<std::vector<std::string>> parts = DrawSuiteParts(names, seed, 4);
        draws.insert(parts);
        for (const std::vector<std::string>& part : parts) {
            for (const std::string& one : part) {
                for (const std::string& other : part) {
                    met.emplace(one, other);
                }
            }
        }
    }
    EXPECT_EQ(draws.size(), 60U);
    EXPECT_EQ(met.size(), names.size() * names.size());
}

TEST(SuiteParts, APartIsReadOnlyAsIOfN)
{
    // The index counts from 1 up to the count, and both are bare digits: a sign, a space or
    // anything left over makes the text invalid. 99999999999 is there because it does not fit in a
    // 32-bit int.
    const std::map<std::string, std::optional<std::pair<int, int>>> cases = {
        {"1/1", std::pair{1, 1}},     {"3/4", std::pair{3, 4}},
        {"12/12", std::pair{12, 12}}, {"0/4", std::nullopt},
        {"5/4", std::nullopt},        {"1/0", std::nullopt},
        {"-1/4", std::nullopt},       {"+1/4", std::nullopt},
        {" 1/4", std::nullopt},       {"1/4x", std::nullopt},
        {"1/", std::nullopt},         {"/4", std::nullopt},
        {"1", std::nullopt},          {"1/2/3", std::nullopt},
        {"", std::nullopt},           {"99999999999/2", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<SuitePart> part = ParseSuitePart(text);
        ASSERT_EQ(part.has_value(), expected.has_value()) << "'" << text << "'";
        if (part) {
            EXPECT_EQ(std::pair(part->Index, part->Count), *expected) << text;
        }
    }
}

TEST(SuiteParts, APartsFilterKeepsOfWhatTheGivenFilterKeptOnlyThePartsTests)
{
    const std::vector<std::string> part = {"C.Three", "D.Four"};
    const std::vector<std::string> others = {"A.One", "B.Two"};
    // A filter that keeps everything is replaced by the part's own names. A narrower one stays and
    // the other parts' tests are excluded from it: after a new dash if it has none, otherwise
    // after a colon, since a gtest filter has a single dash before its exclusions.
    const std::map<std::string, std::string> cases = {
        {"*", "C.Three:D.Four"},
        {"", "C.Three:D.Four"},
        {"Suite.*:Other.*", "Suite.*:Other.*-A.One:B.Two"},
        {"*-Slow.*", "*-Slow.*:A.One:B.Two"},
        {"-Slow.*", "-Slow.*:A.One:B.Two"},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(PartFilter(filter, part, others), expected) << filter;
    }
    EXPECT_EQ(PartFilter("Suite.*", part, {}), "Suite.*");
    // An empty part needs a filter that matches nothing, because an empty filter counts as "*" and
    // would run everything.
    EXPECT_EQ(PartFilter("*", {}, others), "-*");
}

struct Listing
{
    // Stays -1 if the program could not be started or did not exit normally.
    int Status = -1;
    std::vector<std::string> Tests;
    // Every output line that is neither a suite nor a test, error messages included.
    std::string Notes;
};

// The tests that this program, run again with these arguments and no seed from the environment, would run.
Listing List(const std::string& arguments)
{
    // Resolved here because /proc/self inside the command would mean the process that the shell
    // starts, not this one.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "env -u GTEST_RANDOM_SEED -u GTEST_FILTER '" + program + "' --gtest_list_tests " + arguments + " 2>&1";
    Listing listing;
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) {
        return listing;
    }
    std::string suite;
    char line[4096];
    while (std::fgets(line, sizeof line, output)) {
        std::string text(line);
        text = text.substr(0, text.find_first_of("\n"));
        // gtest puts the type or value of a parameterized test after "  #". It has to go before
        // the checks below, as a typed suite's line ends with its dot only without it.
        text = text.substr(0, text.find("  #"));
        // Tests are indented under their suite, whose line keeps its dot: "Random." and then "
        // Name" give "Random.Name".
        if (text.starts_with("  ")) {
            listing.Tests.push_back(suite + text.substr(2));
        } else if (text.ends_with(".")) {
            suite = text;
        } else {
            listing.Notes += text + "\n";
        }
    }
    const int status = ::pclose(output);
    listing.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return listing;
}

// The parts as this program takes them from its arguments: together they hold the tests that it would run whole,
// each once, with or without a seed and a filter of its own.
TEST(SuiteParts, ThePartsOfARunTogetherHoldEveryTestThatTheWholeRunHoldsOnce)
{
    // Collects part 1 under each of three seeds, with the filter "*" only. Two different lists are
    // expected, because gtest folds seeds into 1 to 99999: (100004 - 1) % 99999 + 1 = 5.
    std::set<std::vector<std::string>> partsOfSeeds;
    for (const std::string filter : {"*", "SuiteParts.*:Random.*", "*-SuiteParts.*"}) {
        const Listing whole = List("--gtest_filter='" + filter + "'");
        ASSERT_EQ(whole.Status, 0) << whole.Notes;
        ASSERT_FALSE(whole.Tests.empty());
        for (const std::string seed : {"", "--gtest_random_seed=5", "--gtest_random_seed=100004"}) {
            SCOPED_TRACE(filter + " " + seed);
            std::multiset<std::string> dealt;
            std::vector<std::string> first;
            for (int part = 1; part <= 3; ++part) {
                // The quotes keep the shell from expanding the asterisks of the filter.
                const Listing listing =
                    List(seed + " --gtest_filter='" + filter + "' --part=" + std::to_string(part) + "/3");
                ASSERT_EQ(listing.Status, 0) << listing.Notes;
                EXPECT_THAT(listing.Notes, testing::HasSubstr("--part=" + std::to_string(part) + "/3"));
                dealt.insert(listing.Tests.begin(), listing.Tests.end());
                if (part == 1) {
                    first = listing.Tests;
                }
            }
            EXPECT_EQ(dealt, std::multiset<std::string>(whole.Tests.begin(), whole.Tests.end()));
            if (filter == "*") {
                partsOfSeeds.insert(first);
            }
        }
    }
    // No seed is the seed 1; 100004 is gtest's 5, as gtest reads it.
    EXPECT_EQ(partsOfSeeds.size(), 2U);
    EXPECT_EQ(List("--part=1/3").Tests, List("--gtest_random_seed=1 --part=1/3").Tests);
}

TEST(SuiteParts, APartThatIsNoIOfNStopsTheRunWithTheReason)
{
    // The last value passes "--part=" with nothing behind it, which must be refused and not taken
    // as a run without parts.
    for (const std::string part : {"0/3", "4/3", "two/3", ""}) {
        const Listing listing = List("--part=" + part);
        // Differs from the 1 that gtest returns for failed tests, so a bad argument can be told
        // from a failure.
        EXPECT_EQ(listing.Status, 2) << part;
        EXPECT_THAT(listing.Notes, testing::HasSubstr("the part must be I/N")) << part;
        EXPECT_TRUE(listing.Tests.empty()) << part;
    }
}

} // namespace
} // namespace test
