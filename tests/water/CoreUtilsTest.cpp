/*
 * Checks the cap on screen-sized targets, the choice of one global keyword out of four, and the
 * sizes that RTHandles derives from its maximum. Keywords and the maximum are static state that
 * outlives a call, so the tests set what they read instead of relying on an earlier test.
 */
#include "engine/render/Shader.h"
#include "water/render/HVN_CoreUtils.h"

#include <gtest/gtest.h>

namespace HVN {
namespace {

TEST(CoreUtils, CapsScreenSizedTargetsAt1080Rows)
{
    // Above 1080 rows the height becomes 1080 and the width follows in proportion, truncated: 1920
    // × 1080 / 1081 = 1918.2 gives 1918, and 1 × 1080 / 2000 = 0.54 gives 0.
    const std::vector<std::pair<base::Vector2Int, base::Vector2Int>> sizes = {{{2400, 1080}, {2400, 1080}},
                                                                              {{1080, 2400}, {486, 1080}},
                                                                              {{2560, 1440}, {1920, 1080}},
                                                                              {{1920, 1081}, {1918, 1080}},
                                                                              {{1, 2000}, {0, 1080}}};
    for (const auto& [screen, limited] : sizes) {
        EXPECT_EQ(HVN_CoreUtils::LimitSize(screen.x, screen.y), limited) << screen.x << " x " << screen.y;
    }
}

TEST(CoreUtils, SwitchesOnAtMostOneOfFourKeywords)
{
    // The first value gates the rest: while it is false no keyword is on, even with the other two
    // true. With all three true the combined keyword replaces the single ones.
    const std::vector<std::tuple<bool, bool, bool, const char*>> cases = {{false, true, true, ""},
                                                                          {true, false, false, "A"},
                                                                          {true, true, false, "B"},
                                                                          {true, false, true, "C"},
                                                                          {true, true, true, "ABC"}};
    for (const auto& [value1, value2, value3, chosen] : cases) {
        HVN_CoreUtils::ConcatAndSetKeywords("A", value1, "B", value2, "C", value3, "ABC");
        for (const char* keyword : {"A", "B", "C", "ABC"}) {
            EXPECT_EQ(engine::Shader::IsGlobalKeywordEnabled(keyword), std::string_view(keyword) == chosen)
                << keyword << " with " << value1 << value2 << value3;
        }
    }
    // Global keywords outlive the test, so all four are switched off again for whatever runs next.
    HVN_CoreUtils::ConcatAndSetKeywords("A", false, "B", false, "C", false, "ABC");
}

TEST(CoreUtils, ScaledTargetsAreMeasuredAgainstTheMaximumFromTheStart)
{
    RTHandles::Initialize(1921, 1923);
    // Halves go to the even neighbour: 960.5 becomes 960 and 961.5 becomes 962. A scale of 0 still
    // yields one texel a side.
    EXPECT_EQ(RTHandles::ScaledSize({0.5f, 0.5f}), base::Vector2Int(960, 962));
    EXPECT_EQ(RTHandles::ScaledSize({0, 0}), base::Vector2Int(1, 1));
    // A reference size of its own keeps the viewports of scaled passes from being empty.
    EXPECT_EQ(RTHandles::ReferenceSize(), base::Vector2Int(1921, 1923));
    EXPECT_EQ(RTHandles::ScaleVector(), base::Vector4(1, 1, 1, 1));
}

} // namespace
} // namespace HVN
