#include "engine/render/ShaderValues.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ShaderValues, KeepsEachKindOfValueThroughOverwritesAndCopies)
{
    const Matrix4x4 moved = Matrix4x4::TRS({1, 2, 3}, base::Quaternion::Identity, {2, 2, 2});
    ShaderValues values;
    values.SetMatrix("_M", Matrix4x4::Identity);
    values.SetMatrix("_M", moved);
    values.SetVector("_V", {1, 2, 3, 4});
    values.SetFloat("_F", 0.5f);
    values.SetFloat("_F", 0.25f);
    values.Set("_A", std::vector<float>{1, 2, 3});
    EXPECT_EQ(values.GetMatrix("_M"), moved);
    EXPECT_EQ(values.GetVector("_V"), base::Vector4(1, 2, 3, 4));
    EXPECT_EQ(values.GetFloat("_F"), 0.25f);
    EXPECT_EQ(values.Entries().size(), 4U);

    ShaderValues copy = values;
    values.SetMatrix("_M", Matrix4x4::Identity);
    values.Set("_A", std::vector<float>{4});
    EXPECT_EQ(copy.GetMatrix("_M"), moved) << "a copy holds a matrix of its own";
    EXPECT_EQ(ValueOr(copy.Find("_A"), std::vector<float>()), (std::vector<float>{1, 2, 3})) << "and a list";
    EXPECT_EQ(ValueOr(values.Find("_A"), std::vector<float>()), std::vector<float>{4});
    EXPECT_EQ(ValueOr(values.Find("_F"), std::vector<float>{9}), std::vector<float>{9}) << "another kind";

    // A value of another kind takes the place of the old one.
    copy.SetVector("_M", {5, 6, 7, 8});
    EXPECT_EQ(copy.GetVector("_M"), base::Vector4(5, 6, 7, 8));
    EXPECT_EQ(copy.GetMatrix("_M"), Matrix4x4::Identity) << "the fallback";
    copy.SetMatrix("_F", moved);
    EXPECT_EQ(copy.GetMatrix("_F"), moved);
    EXPECT_EQ(copy.GetFloat("_F"), 0);
}

} // namespace
} // namespace engine
