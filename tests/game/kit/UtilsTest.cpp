/*
 * Checks three small helpers that share no state: bit flags on enums, random draws and shuffles,
 * and a curve with one control point. The random tests check ranges and kept elements, not
 * particular draws, while the flags and the curve are compared with results worked out by hand.
 */
#include "base/random/Random.h"
#include "game/kit/utils/GeneralUtil.h"
#include "game/kit/utils/LRandom.h"
#include "game/kit/utils/QuadraticBezierCurve.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Q7::ScriptGame {
namespace {

// One bit for each value, so that sums stay distinct: A and B give 3, B and C give 6.
enum class Mark : std::int32_t
{
    None = 0,
    A = 1,
    B = 2,
    C = 4,
};

TEST(GeneralUtil, FlagsAddRemoveAndContain)
{
    const Mark ab = GeneralUtil::Add(Mark::A, Mark::B);
    EXPECT_TRUE(GeneralUtil::Contains(ab, Mark::B));
    // Contains wants every bit asked for: 3 and 6 share only the 2, which is not enough.
    EXPECT_FALSE(GeneralUtil::Contains(ab, GeneralUtil::Add(Mark::B, Mark::C)));
    EXPECT_TRUE(GeneralUtil::Contains(Mark::None, Mark::None));
    EXPECT_EQ(GeneralUtil::Remove(ab, ab), Mark::None);
    EXPECT_EQ(GeneralUtil::Remove(ab, Mark::A), Mark::B);
}

TEST(LRandom, DrawsStayInTheirRangesAndShufflesKeepTheElements)
{
    Random::Pin(7);
    // An empty range gives back its bound.
    EXPECT_EQ(LRandom::GetRandom(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        // The bounds may come in either order; the lower one can be drawn, the upper one cannot.
        const float between = LRandom::GetRandom(5.0f, 2.0f);
        EXPECT_GE(between, 2.0f);
        EXPECT_LT(between, 5.0f);
        const int whole = LRandom::GetRandom(-2, 3);
        EXPECT_GE(whole, -2);
        EXPECT_LT(whole, 3);
        EXPECT_GE(LRandom::GetRandomL(), 0);
        // The vector has length 1, so it is a direction on the circle's edge.
        const Vector2 direction = LRandom::GetInsideUnitCircle();
        EXPECT_NEAR(direction.Magnitude(), 1, 1e-4);
    }
    // An empty list gives no value, which the caller has to test for.
    EXPECT_FALSE(LRandom::GetRandomOne(std::vector<int>{}));

    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    const std::vector<int> original = list;
    LRandom::Shuffle(list, 0);
    EXPECT_EQ(list, original);
    LRandom::Shuffle(list, 3);
    EXPECT_THAT(list, testing::UnorderedElementsAreArray(original));
    int steps = 0;
    // The callback goes on while it returns true. The fourth call returns false, so six elements
    // are not visited.
    LRandom::RandomForeach<int>(list, [&](int&, int) { return ++steps < 4; });
    EXPECT_EQ(steps, 4);
    EXPECT_THAT(list, testing::UnorderedElementsAreArray(original));
}

TEST(QuadraticBezierCurve, TheArcRunsFromStartToEndOverItsRaisedMiddle)
{
    const QuadraticBezierCurve arc({0, 0, 0}, {4, 0, 0}, 0.5f);
    EXPECT_TRUE(arc.EvaluatePos(0) == Vector3(0, 0, 0));
    EXPECT_TRUE(arc.EvaluatePos(1) == Vector3(4, 0, 0));
    EXPECT_TRUE(arc.ControlPoint() == Vector3(2, 2, 0));
    // At the middle the weights are 1/4, 1/2 and 1/4: x = 2/4 * 2 + 4/4 = 2 and y = 2/2 = 1.
    EXPECT_TRUE(arc.EvaluatePos(0.5f) == Vector3(2, 1, 0));
    EXPECT_NEAR(arc.Angle(), 45, 1e-3);
    EXPECT_NEAR(arc.EvaluateAngle(0), -45, 1e-3);
    // A place beyond 1 is held at the end of the curve. Without that, 2 would give about 72
    // degrees instead of 45.
    EXPECT_NEAR(arc.EvaluateAngle(2), 45, 1e-3);

    const QuadraticBezierCurve flat({0, 0, 0}, {4, 0, 0}, 0.25f, 0);
    // The third argument places the control point along the line, 0.25 * 4 = 1, and a fourth
    // argument of 0 leaves it unraised.
    EXPECT_TRUE(flat.ControlPoint() == Vector3(1, 0, 0));
    EXPECT_EQ(flat.Angle(), 0);
}

} // namespace
} // namespace Q7::ScriptGame
