/*
 * Checks that a value computed from the tables is kept until ConfigSet::Cleanup and computed again
 * lazily, at the next request.
 */
#include "config/store/FromTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace Cfg {
namespace {

int g_Reads = 0;

std::vector<int> ReadRows()
{
    // The result carries the call count, so a kept value stays {1} while a second computation
    // gives {2}.
    return {++g_Reads};
}

TEST(FromTables, WhatWasWorkedOutFromTheRowsIsKeptUntilTheTablesGoAndWorkedOutAgainAtTheNextUse)
{
    ConfigSet::Cleanup();
    g_Reads = 0;
    EXPECT_EQ(FromTables<&ReadRows>("Test.Rows"), std::vector{1});
    EXPECT_EQ(FromTables<&ReadRows>("Test.Rows"), std::vector{1}) << "kept while the tables stay";
    ConfigSet::Cleanup();
    EXPECT_EQ(g_Reads, 1) << "worked out again only when asked for";
    EXPECT_EQ(FromTables<&ReadRows>("Test.Rows"), std::vector{2}) << "read from the tables that came after";
}

} // namespace
} // namespace Cfg
