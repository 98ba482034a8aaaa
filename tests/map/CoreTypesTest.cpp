/*
 * Checks four small independent helpers: double-precision vectors, a combiner that merges close
 * vertices, the switchable source of the quality level, and a resizable list of template pairs.
 * Only the last needs the engine fixture, because it creates a node.
 */
#include "engine/scene/Node.h"
#include "map/editor/ReplaceChildPrefab.h"
#include "map/geometry/OptimizedVertexCombiner.h"
#include "map/utils/QualityControl.h"
#include "map/utils/Vector3d.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using testing::ElementsAre;

TEST(MapCoreTypes, DoubleVectorsNormaliseAndProject)
{
    Vector3d v(3, 4, 0);
    EXPECT_DOUBLE_EQ(v.GetMagnitude(), 5);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);

    Vector3d zero;
    // A zero vector has no direction, and it must stay zero instead of turning into NaN through a
    // division by 0.
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.GetNormalized().y, 0);

    // Onto a vector that is not of length 1 the projection grows with its square.
    const Vector3d projected = Vector3d::Project({1, 2, 3}, {0, 2, 0});
    // The dot product is 2 * 2 = 4, and 4 times the y of 2 gives 8.
    EXPECT_DOUBLE_EQ(projected.y, 8);
    EXPECT_DOUBLE_EQ(projected.x, 0);

    EXPECT_TRUE(MathDouble::GE(1.0, 1.0));
    EXPECT_TRUE(MathDouble::LE(1.0, 1.0));
    EXPECT_FALSE(MathDouble::GE(1.0, 2.0));
}

TEST(MapCoreTypes, CloseVerticesShareAnIndex)
{
    OptimizedVertexCombiner combiner(0.01f);
    EXPECT_EQ(combiner.AddVertex({0, 0}), 0);
    // The axes are compared one by one: 0.005 and 0.009 are each below 0.01, though the straight
    // distance is about 0.0103.
    EXPECT_EQ(combiner.AddVertex({0.005f, 0.009f}), 0);
    EXPECT_EQ(combiner.AddVertex({1, 0}), 1);
    // This x is smaller than the earlier ones, yet indices follow the order of adding.
    EXPECT_EQ(combiner.AddVertex({-1, 5}), 2);
    EXPECT_EQ(combiner.AddVertex({0.5f, -3}), 3);
    // Found again wherever they were sorted in.
    EXPECT_EQ(combiner.AddVertex({-1, 5.005f}), 2);
    EXPECT_EQ(combiner.AddVertex({0.5f, -3}), 3);
    EXPECT_EQ(combiner.AddVertex({1.001f, 0}), 1);
    // A merged vertex keeps the coordinates that were added first.
    EXPECT_THAT(combiner.GetVertices(), ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(-1, 5), Vector2(0.5f, -3)));
}

TEST(MapCoreTypes, WithoutAProviderNothingIsLeftOutForQuality)
{
    class Fixed final : public IQualityControl
    {
    public:
        int32_t GetCurrentQuality() override { return 2; }
    };
    EXPECT_EQ(QualityControl::GetCurrentQuality(), -1);
    QualityControl::SetImpl(std::make_shared<Fixed>());
    EXPECT_EQ(QualityControl::GetCurrentQuality(), 2);
    // The provider is process-wide, so it is removed again for the tests that follow.
    QualityControl::SetImpl(nullptr);
    EXPECT_EQ(QualityControl::GetCurrentQuality(), -1);
}

using MapCoreComponents = test::CoreTest;

TEST_F(MapCoreComponents, TheCountOfTemplatePairsKeepsTheFirstPairs)
{
    ReplaceChildPrefab replace;
    replace.SetPrefabCount(3);
    const Ref<Node> first = Node::Create("First");
    replace.mSourcePrefabs[0] = first;
    replace.SetPrefabCount(1);
    EXPECT_EQ(replace.prefabCount(), 1);
    // Both lists are resized together, so a source always has a target slot.
    EXPECT_EQ(replace.targetPrefabs().size(), 1u);
    EXPECT_EQ(replace.sourcePrefabs()[0], first);
    replace.SetPrefabCount(3);
    // Slots gained by growing start empty.
    EXPECT_FALSE(replace.sourcePrefabs()[2]);
}

} // namespace
} // namespace QEL::Map
