#include "game/exploration/PathLineDrawer.h"

#include "engine/physics/BoxCollider2D.h"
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
        rock->Layer = engine::Layers::FromName("Rocks");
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

} // namespace
} // namespace Q7::ScriptGame::Exploration
