/*
 * Checks the built-in shake curves and the defaults of a scheme. Two ways lead to a curve:
 * GetBuildinCurve returns a pointer to one shared instance, while AllocBuildinCurve gives the
 * caller a separate copy.
 */
#include "script/camera/ShakeScheme.h"

#include <gtest/gtest.h>

namespace Q7::ScriptCore {
namespace {

TEST(ShakeSchemeTest, BuiltInCurvesAreSharedAndCopiesAreFresh)
{
    const auto first = ShakeScheme::AllocBuildinCurve(CurveShape::Explosion);
    const auto second = ShakeScheme::AllocBuildinCurve(CurveShape::Explosion);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    // Equal keys at different addresses show that changing one copy leaves the other alone.
    EXPECT_NE(&*first, &*second);
    EXPECT_EQ(first->keys.size(), 7U);

    EXPECT_EQ(ShakeScheme::GetBuildinCurve(CurveShape::Explosion), ShakeScheme::GetBuildinCurve(CurveShape::Explosion));
    // Custom has no built-in curve, so callers must expect null from the one and an empty result
    // from the other.
    EXPECT_EQ(ShakeScheme::GetBuildinCurve(CurveShape::Custom), nullptr);
    EXPECT_FALSE(ShakeScheme::AllocBuildinCurve(CurveShape::Custom));
}

TEST(ShakeSchemeTest, RumbleRisesToFullStrengthInTheMiddle)
{
    const Curve& rumble = *ShakeScheme::GetBuildinCurve(CurveShape::Rumble);
    EXPECT_FLOAT_EQ(rumble.Evaluate(0.5f), 1);
    // The curve touches zero at every fifth of its length, so the full strength at 0.5 lies
    // between the zeros at 0.4 and 0.6.
    for (const float time : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        EXPECT_NEAR(rumble.Evaluate(time), 0, 1e-6) << time;
    }
}

TEST(ShakeSchemeTest, ADefaultSchemeIsAnExplosionDownwards)
{
    const Ptr<ShakeScheme> scheme = New<ShakeScheme>();
    EXPECT_EQ(scheme->Shape(), CurveShape::Explosion);
    // Comparing addresses shows that a default scheme refers to the shared curve and holds no
    // copy.
    EXPECT_EQ(&scheme->ShakeCurve(), ShakeScheme::GetBuildinCurve(CurveShape::Explosion));
    EXPECT_EQ(scheme->ShakeVec(), Vector3(0, -1, 0));
    EXPECT_FLOAT_EQ(scheme->DefaultDuration(), 0.2f);
}

} // namespace
} // namespace Q7::ScriptCore
