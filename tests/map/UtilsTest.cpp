/*
 * Pins the results of the map's small helpers, with the limits and empty inputs where they are
 * easiest to break. The tests are independent of each other and need no scene, map or fixture.
 */
#include "map/utils/Utils.h"
#include "map/utils/Compare.h"
#include "map/utils/Hash.h"
#include "map/utils/ObjectPool.h"
#include "map/utils/Ticker.h"

#include <gmock/gmock.h>

#include <memory>

namespace QEL::Map {
namespace {

TEST(MapUtils, TheNameHashShiftsRightWithTheSign)
{
    // The running value is a signed 32-bit number. A shift that filled with zeros would give other
    // hashes once that value turns negative.
    EXPECT_EQ(Utils::JenkinsHash(""), 0);
    EXPECT_EQ(Utils::JenkinsHash("abc"), -317513893);
    EXPECT_EQ(Utils::JenkinsHash("_Color"), 1657349637);
}

TEST(MapUtils, ComparisonsHoldWithinTheTolerance)
{
    EXPECT_EQ(Utils::CompareFloat(1, 1.00005f, 0.0001f), 0);
    EXPECT_EQ(Utils::CompareFloat(1, 2, 0.0001f), -1);
    EXPECT_EQ(Utils::CompareFloat(2, 1, 0.0001f), 1);
    EXPECT_TRUE(Utils::LT(1, 1.0001f + 0.0001f));
    // As floats, 1.0001 - 1 comes out slightly above 0.0001, so the pair counts as different.
    EXPECT_TRUE(Utils::LT(1, 1.0001f)) << "exactly one tolerance apart";
    EXPECT_FALSE(Utils::GT(1.00005f, 1));
    EXPECT_TRUE(Utils::GE(1, 1.00005f));
    EXPECT_TRUE(Utils::LE(1.00005f, 1));
    const CompareVector2 order(0.01f);
    // The x values differ by 0.005, within the tolerance, so y decides and 5 > 3 gives 1. In the
    // next case x differs by 1 and y is not looked at.
    EXPECT_EQ(order.Compare({1, 5}, {1.005f, 3}), 1);
    EXPECT_EQ(order.Compare({1, 5}, {2, 3}), -1);
}

TEST(MapUtils, TheSmallestPowerOfTwoTexture)
{
    // The width doubles before the height: 5 does not fit in 2 x 2 = 4, so it takes 4 x 2 = 8. No
    // pixels give no texture.
    const std::vector<std::pair<int, Vector2Int>> cases = {
        {16, {4, 4}}, {5, {4, 2}}, {17, {8, 4}}, {1, {1, 1}}, {0, {0, 0}}};
    for (const auto& [pixels, size] : cases) {
        EXPECT_EQ(Utils::CalculateSmallestPOTTextureSize(pixels), size) << pixels;
    }
}

TEST(MapUtils, PathNamesEndBeforeTheFirstDotOfTheName)
{
    EXPECT_EQ(Utils::GetPathName("dir/name.tar.gz", false), "name");
    EXPECT_EQ(Utils::GetPathName("dir/name.tar.gz", true), "name.tar.gz");
    EXPECT_EQ(Utils::GetPathName("name", false), "name");
    // The extension starts after the last dot, while the bare name ends before the first, so "tar"
    // is in neither.
    EXPECT_EQ(Utils::GetExtension("dir/name.tar.gz"), "gz");
    EXPECT_EQ(Utils::GetExtension("dir/name"), "");
    EXPECT_EQ(Utils::ParseFloat("2.5e1"), 25.0f);
    EXPECT_EQ(Utils::ParseFloat(""), std::nullopt);
}

TEST(MapUtils, GroundTransformsWorkOnXAndZ)
{
    // A quarter turn about y takes +z to +x and +x to -z. The depth of 3 becomes 3 * 2 = 6 along x
    // from 10, and the width of 1 becomes 2 downward from z = 20, hence 18.
    const Matrix4x4 turn = Matrix4x4::TRS({10, 5, 20}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const Rect moved = Utils::TransformRect(Rect(0, 0, 1, 3), turn);
    EXPECT_NEAR(moved.x, 10, 1e-4);
    EXPECT_NEAR(moved.width, 6, 1e-4);
    EXPECT_NEAR(moved.y, 18, 1e-4);
    EXPECT_NEAR(moved.height, 2, 1e-4);
    const Vector2 point = Utils::MultiplyPoint2XZ(turn, {0, 1});
    EXPECT_NEAR(point.x, 12, 1e-4);
    EXPECT_NEAR(point.y, 20, 1e-4);
    // The two corners are given highest first, and the box must still come out with a positive
    // size.
    const Bounds box = Utils::TransformBounds(Utils::CreateBounds({1, 1, 1}, {0, 0, 0}), turn);
    EXPECT_NEAR(box.Size().x, 2, 1e-4);
    EXPECT_NEAR(box.Min().y, 5, 1e-4);
    const Rect none = Utils::CalculateRect({});
    // No points leave the minimum at plus infinity and the maximum at minus infinity, so a
    // negative width marks an empty result.
    EXPECT_LT(none.width, 0);
    EXPECT_TRUE(std::isinf(none.width));
}

TEST(MapUtils, ATickerOfNoDurationIsDoneAtOnce)
{
    Ticker ticker;
    ticker.Start(0);
    EXPECT_TRUE(ticker.Update(0.1f));
    // The fraction must be 0 here and not the NaN of 0 / 0.
    EXPECT_EQ(ticker.percentage(), 0);
    ticker.Start(2);
    EXPECT_FALSE(ticker.Update(1));
    EXPECT_EQ(ticker.percentage(), 0.5f);
    EXPECT_TRUE(ticker.Update(5));
    // The timer stops at the duration: 1 + 5 is held at 2.
    EXPECT_EQ(ticker.mTimer, 2);
}

TEST(MapObjectPool, HandsOutTheLastReleasedFirstAndResetsOnRelease)
{
    int created = 0;
    int reset = 0;
    ObjectPool<std::shared_ptr<int>> pool(
        4, [&] { return std::make_shared<int>(++created); }, [&](std::shared_ptr<int>&) { ++reset; });
    const auto a = pool.Require();
    const auto b = pool.Require();
    // The 4 given to the pool creates nothing ahead of time; objects are made only when asked for.
    EXPECT_EQ(created, 2);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(reset, 2);
    EXPECT_EQ(pool.Require(), b);
    EXPECT_EQ(pool.Require(), a);
    pool.Release(nullptr);
    // The pool is empty again and must not hand back the null just released, so it makes a third
    // object.
    EXPECT_EQ(*pool.Require(), 3);
    pool.Release(a);
    pool.Clear();
    EXPECT_EQ(reset, 4);
    // Clearing dropped the object released before it, so a fourth one is made.
    EXPECT_EQ(*pool.Require(), 4);
}

} // namespace
} // namespace QEL::Map
