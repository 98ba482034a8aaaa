#include "game/exploration/PathLineDrawer.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Exploration {
namespace {

/// A line of a boat's route beside a flat box on a layer of its own.
class PathLineDrawers : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const Ref<Node> rock = Node::Create("Rock");
        rock->SetPosition({5, 0, 40});
        rock->SetLayer(engine::Layers::FromName("Rocks"));
        rock->AddComponent<engine::BoxCollider2D>();
        Drawer = Node::Create("Line")->AddComponent<PathLineDrawer>();
    }

    Ref<PathLineDrawer> Drawer;
};

TEST_F(PathLineDrawers, ASegmentIsClearUnlessAFlatColliderOfTheIgnoredLayersLiesAcrossIt)
{
    const int rocks = static_cast<int>(engine::Layers::Mask({"Rocks"}));
    struct Case
    {
        const char* what;
        int layers;
        Vector3 from;
        Vector3 to;
        bool clear;
    };
    // The test is in the xy plane: depth does not count, and a segment starting inside the box hits it at once.
    const Case cases[] = {
        {"across the box", rocks, {0, 0, 0}, {10, 0, 0}, false},
        {"across it at another depth", rocks, {0, 0, -30}, {10, 0, 90}, false},
        {"above it", rocks, {0, 3, 0}, {10, 3, 0}, true},
        {"short of it", rocks, {0, 0, 0}, {4, 0, 0}, true},
        {"other layers", static_cast<int>(engine::Layers::Mask({"Default"})), {0, 0, 0}, {10, 0, 0}, true},
        {"no length, inside it", rocks, {5, 0, 0}, {5, 0, 0}, false},
    };
    for (const Case& one : cases) {
        Drawer->m_IgnoreLayer = one.layers;
        EXPECT_EQ(Drawer->CanDrawPoint(one.from, one.to), one.clear) << one.what;
    }
}

/// A line template of width 2 whose material shows a picture twice as wide as it is high.
class PathLineTemplate : public test::EngineTest
{
protected:
    PathLineTemplate()
    {
        const Ref<Node> root = Node::Create("Template");
        const Ref<Node> line = Node::Create("Line", root);
        Line = line->AddComponent<engine::LineRenderer>();
        Template->SetMainTexture(New<engine::Texture2D>(64, 32));
        Line->SetSharedMaterial(Template);
        Drawer = line->AddComponent<PathLineDrawer>();
        Drawer->m_LineWidth = 2;
        Drawer->m_LineCapVertices = 3;
        Drawer->m_LineCornerVertices = 2;
    }

    Ptr<engine::Material> Template = New<engine::Material>(engine::Shader::kUnlitTransparent);
    Ref<engine::LineRenderer> Line;
    Ref<PathLineDrawer> Drawer;
};

TEST_F(PathLineTemplate, TheLineLiesFlatWithTheTemplatesCapsAndCornersAndTilesItsPictureByTheStraightDistance)
{
    Drawer->CreatePathLine({{0, 0, 0}, {30, 0, 0}, {30, 0, 40}});
    EXPECT_EQ(Line->Alignment, engine::LineAlignment::TransformZ);
    EXPECT_LT(Vector3::Distance(Drawer->GetNode()->Forward(), Vector3::Down), 1e-5f) << "turned onto the water";
    EXPECT_EQ(Line->NumCapVertices, 3);
    EXPECT_EQ(Line->NumCornerVertices, 2);
    ASSERT_TRUE(Drawer->Sprite());
    EXPECT_EQ(Drawer->Sprite()->Area, Rect(0, 0, 64, 32));
    // A tile is the width times the picture's aspect, 4, along the 50 from the first point to the last.
    EXPECT_EQ(Drawer->Tiling(), Vector2(12, 1));
    EXPECT_EQ(Template->GetVector("_MainTex_ST"), Vector4()) << "the line tiles its own copy of the material";

    struct Case
    {
        float angle;
        float tiles;
    };
    // Turned a quarter, a tile is the width times the inverse aspect; half way, the width.
    for (const Case c : {Case{0, 10}, Case{90, 40}, Case{45, 20}, Case{-45, 20}, Case{135, 20}, Case{-90, 40}}) {
        Drawer->m_RotateAngle = c.angle;
        Drawer->SetMaterialMoveInfo(40);
        EXPECT_EQ(Drawer->Tiling(), Vector2(c.tiles, 1)) << c.angle;
    }

    const float offset = Drawer->Offset();
    Drawer->SetMoveSpeed(1.5f);
    RunFor(1);
    EXPECT_NEAR(Drawer->Offset() - offset, 1.5f, 1e-3f) << "it scrolls by the speed";
    EXPECT_EQ(Drawer->Tiling(), Vector2(40, 1));
}

TEST_F(PathLineTemplate, WithoutAPictureTheTilingStaysAsItWas)
{
    Template->SetMainTexture(nullptr);
    Drawer->CreatePathLine({{0, 0, 0}, {0, 0, 40}});
    EXPECT_FALSE(Drawer->Sprite());
    EXPECT_EQ(Line->SharedMaterial(), Template);
    EXPECT_EQ(Template->GetVector("_MainTex_ST"), Vector4()) << "nothing written";
    EXPECT_TRUE(Drawer->IsShow());
    EXPECT_EQ(Line->Positions.size(), 2u);
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
