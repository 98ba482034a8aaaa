/*
 * Checks the scalar, vector, rotation, matrix, shape, curve and colour helpers against values that
 * can be worked out by hand. Comparisons are exact where the type's own equality allows it, and
 * use a tolerance where rounding adds up.
 */
#include "base/math/Bounds.h"
#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Plane.h"
#include "base/math/Rect.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3Int.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Scalar, RoundsHalfToEvenAndConvertsEveryValue)
{
    // Ties go to the even neighbour: 2.5 down to 2, but 3.5 up to 4.
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(ToInt(-1.9), -1);
    // A plain cast of NaN or of a number out of range is undefined in C++, so the helpers must
    // settle these: NaN gives 0, and too large or too small gives the nearest limit.
    EXPECT_EQ(ToInt(std::nan("")), 0);
    EXPECT_EQ(ToInt(kInfinity), INT32_MAX);
    EXPECT_EQ(ToInt64(-1e30), INT64_MIN);
    // The bounds are the wrong way round here; a value below the minimum still gives the minimum,
    // 5.
    EXPECT_EQ(Clamp(0, 5, 3), 5);
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector3Int::RoundToInt({0.5f, 1.5f, -2.6f}), Vector3Int(0, 2, -3));
}

TEST(Scalar, SmoothDampArrivesWithoutOvershoot)
{
    float value = 0;
    // At this speed one step of 0.05 would cover 5, far past the target of 1, so the overshoot
    // check is put to use.
    float velocity = 100;
    for (int step = 0; step < 60; ++step) {
        value = SmoothDamp(value, 1, velocity, 0.2f, kInfinity, 0.05f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(value, 1, 1e-4);
}

TEST(Scalar, SmoothDampDecaysByTheCubicApproximationInEveryForm)
{
    // From 0 toward 10 with a smooth time of 1 and a step of 1: x = 2, the decay is 1 / 6.8 (exp would give 0.135),
    // so the step ends at 10 - 30 / 6.8 with a velocity of 40 / 6.8.
    constexpr float kPosition = 10.0f - 30.0f / 6.8f;
    constexpr float kVelocity = 40.0f / 6.8f;
    float velocity = 0;
    EXPECT_NEAR(SmoothDamp(0, 10, velocity, 1, kInfinity, 1), kPosition, 1e-5);
    EXPECT_NEAR(velocity, kVelocity, 1e-5);

    Vector2 velocity2;
    const Vector2 position2 = Vector2::SmoothDamp({0, 0}, {0, -10}, velocity2, 1, kInfinity, 1);
    EXPECT_NEAR(position2.y, -kPosition, 1e-5);
    EXPECT_NEAR(velocity2.y, -kVelocity, 1e-5);

    Vector3 velocity3;
    // The way to (6, 0, 8) is 10 long, so the scalar glide must come out split by 0.6 and 0.8.
    const Vector3 position3 = Vector3::SmoothDamp({0, 0, 0}, {6, 0, 8}, velocity3, 1, kInfinity, 1);
    EXPECT_NEAR(position3.x, 0.6f * kPosition, 1e-5);
    EXPECT_NEAR(position3.z, 0.8f * kPosition, 1e-5);
    EXPECT_NEAR(velocity3.Magnitude(), kVelocity, 1e-5);

    // A short frame: 0.1 s of a 0.3 s glide over 40 moves it by 40 (1 - (1 + x) / (1 + x + 0.48 x² + 0.235 x³)).
    velocity = 0;
    const float x = 2.0f / 0.3f * 0.1f;
    const float expected = 40.0f * (1 - (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x));
    EXPECT_NEAR(SmoothDamp(0, 40, velocity, 0.3f, kInfinity, 0.1f), expected, 1e-4);
    // Guards the formula in this test itself: with x = 0.6667 the fraction is 1.6667 / 1.9496, and
    // 40 * (1 - 0.8549) gives 5.8055.
    EXPECT_NEAR(expected, 5.8055f, 1e-3);
}

TEST(Quaternion, TurnsAboutZThenXThenY)
{
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right);
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down);
    // Shows the order of the turns: z takes right to up, x takes up to forward, and y takes
    // forward back to right.
    EXPECT_EQ(Quaternion::Euler(90, 90, 90) * Vector3::Right, Vector3::Right);
    EXPECT_EQ(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Down) * Vector3::Forward, Vector3::Down);
    // Opposite directions have a zero cross product, so the axis of the half turn has to be chosen
    // some other way.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up, Vector3::Down) * Vector3::Up, Vector3::Down);
}

TEST(Quaternion, EulerAnglesReadBackWithoutDrift)
{
    // With x at 90 the turns about y and z share one axis, so many angles describe the same
    // rotation; the reading must settle on y = 40 and z = 0.
    for (const Vector3 written :
         {Vector3(35, 225, 0), Vector3(90, 40, 0), Vector3(310, 0, 12.5f), Vector3(0, 180, 0)}) {
        Vector3 angles = written;
        for (int round = 0; round < 100; ++round) {
            angles = Quaternion::Euler(angles).EulerAngles();
        }
        EXPECT_EQ(angles, written) << angles.ToString();
    }
    EXPECT_EQ(Quaternion::Euler(0, -90, 360).EulerAngles(), Vector3(0, 270, 0));
}

TEST(Matrix4x4, ScalesRotatesMovesAndInverts)
{
    const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 2});
    // Scale comes first, then rotation, then the move: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 2, 3).
    EXPECT_EQ(matrix.MultiplyPoint(Vector3::Forward), Vector3(3, 2, 3));
    EXPECT_EQ((matrix.Inverse() * matrix).MultiplyPoint({4, 5, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(matrix.LossyScale(), Vector3(1, 1, 2));
    EXPECT_EQ(Matrix4x4::Scale(Vector3::Zero).Inverse()(3, 3), 0);
    // The unit box is scaled to (1, 1, 2), and the quarter turn about y swaps its x and z sizes.
    EXPECT_EQ(Bounds({}, Vector3::One).Transformed(matrix), Bounds({1, 2, 3}, {2, 1, 1}));
}

TEST(Shapes, RaysMeetBoxesAndPlanes)
{
    const Bounds box({0, 0, 5}, {2, 2, 2});
    // The second argument is the full size, so the box spans z from 4 to 6 and the ray enters at
    // 4.
    EXPECT_EQ(box.IntersectRay({{}, Vector3::Forward}), 4.0f);
    EXPECT_FALSE(box.IntersectRay({{}, Vector3::Back}));
    EXPECT_FALSE(box.IntersectRay({{2, 0, 0}, Vector3::Forward}));
    EXPECT_EQ(Plane(Vector3::Up, Vector3(0, 1, 0)).Raycast({{0, 4, 0}, Vector3::Down}), 3.0f);
    EXPECT_FALSE(Plane().Raycast({{0, 4, 0}, Vector3::Right}));
    EXPECT_EQ(Rect(0, 0, 4, 4).Intersection({3, 1, 4, 1}), Rect(3, 1, 1, 1));
}

TEST(Curve, WrapsAndHonoursTangentsAndWeights)
{
    Curve line = Curve::Linear(1, 0, 3, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.5f), 10);
    line.postWrapMode = WrapMode::Loop;
    // 3.5 lies 0.5 past the end. Loop reads it as 1.5, which gives 2.5; PingPong runs back to 2.5,
    // which gives 7.5.
    EXPECT_FLOAT_EQ(line.Evaluate(3.5f), 2.5f);
    line.postWrapMode = WrapMode::PingPong;
    EXPECT_FLOAT_EQ(line.Evaluate(3.5f), 7.5f);

    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    // With flat tangents the curve is 3t² - 2t³: 0.1875 - 0.03125 at a quarter.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    ease.keys[0].outWeight = 0.9f;
    EXPECT_LT(ease.Evaluate(0.25f), 0.05f);
    ease.keys[0].outTangent = kInfinity;
    // An infinite tangent makes a step: the first key's value holds until the next key is reached.
    EXPECT_EQ(ease.Evaluate(0.99f), 0);
}

TEST(Color, ReadsHtmlAndBlends)
{
    EXPECT_EQ(Color::FromHtml("#f80").value().ToHtmlRgba(), "FF8800FF");
    EXPECT_EQ(Color::FromHtml("#12345678").value().ToHtmlRgba(), "12345678");
    EXPECT_EQ(Color::FromHtml("Red"), Color::Red);
    for (const char* bad : {"", "#", "#12345", "#1234567", "#12345g", "ff0000"}) {
        EXPECT_FALSE(Color::FromHtml(bad)) << bad;
    }
    EXPECT_EQ(Color::FromHsv(1.0f / 3, 1, 1), Color::Green);
    EXPECT_EQ(Gradient::Between(Color::Black, Color::White).Evaluate(0.5f), Color::Gray);
}

} // namespace
} // namespace base
