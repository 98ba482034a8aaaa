#include "map/lines/MarchLine.h"
#include "core/app/GameConfig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr const char* kTemplate = "Assets/Q7/Res/Map/Others/Troop/MarchLine/MarchLine.prefab";
using Rule = MarchLine::LineShowRuleType;

std::shared_ptr<std::vector<Vector3>> Route(std::vector<Vector3> points)
{
    return std::make_shared<std::vector<Vector3>>(std::move(points));
}

/// The march line's template with its ribbon and two pieces, and the pieces' materials.
class MarchLines : public test::CoreTest
{
public:
    MarchLines()
    {
        const Ref<Node> root(Template);
        root->AddComponent<MeshRenderer>();
        Node::Create("LineStartNode", root)->AddComponent<MeshRenderer>();
        Node::Create("LineEndNode", root)->AddComponent<MeshRenderer>();
        Resources->Add(kTemplate, Template);
        const std::string folder = GameConfig::MapResOther + "Troop/MarchLine/Material/";
        Resources->Add(folder + "MarchLineStart.mat", New<Material>());
        Resources->Add(folder + "MarchLineEnd.mat", New<Material>());
    }

    std::unique_ptr<MarchLine> Make(std::shared_ptr<std::vector<Vector3>> route, Rule rule = Rule::ByDistance,
                                    float width = 0.5f)
    {
        return std::make_unique<MarchLine>(7, kTemplate, Ribbon, Color(1, 0, 0, 1), std::move(route), 0.5f, 0, width,
                                           rule);
    }

    static const std::vector<Vector3>& Vertices(const Ref<MeshRenderer>& renderer)
    {
        return renderer->SharedMesh()->Vertices();
    }

    /// The smallest and largest of one coordinate over a mesh's vertices.
    static std::pair<float, float> Span(const Ref<MeshRenderer>& renderer, float Vector3::* axis)
    {
        const auto& vertices = Vertices(renderer);
        const auto [low, high] = std::minmax_element(
            vertices.begin(), vertices.end(), [axis](const Vector3& a, const Vector3& b) { return a.*axis < b.*axis; });
        return {(*low).*axis, (*high).*axis};
    }

    Ptr<Node> Template = New<Node>("MarchLineTemplate");
    Ptr<Material> Ribbon = New<Material>();
};

TEST_F(MarchLines, AFarTroopShowsOnlyTheLastStretchAndANearOneTheWholeRoute)
{
    const auto route = Route({{0, 0, 0}, {0, 0, 100.5f}});
    const auto line = Make(route);
    // The start moves half a unit towards the second point, in the caller's list.
    EXPECT_EQ((*route)[0], Vector3(0, 0, 0.5f));
    EXPECT_FLOAT_EQ(line->Length(), 100);
    EXPECT_EQ(line->gameObject()->Name, "MarchLine-7");

    struct Case
    {
        float marched;
        float ribbonStart;
        bool startPieceShown;
    };
    // At exactly 50 units left the short form still holds.
    for (const Case& c : {Case{0, 97.5f, false}, Case{0.5f, 97.5f, false}, Case{0.51f, 0.5f, true}}) {
        SCOPED_TRACE(c.marched);
        line->SetMarchedPercent(c.marched);
        EXPECT_NEAR(Span(line->ribbon(), &Vector3::z).first, c.ribbonStart, 1e-4);
        EXPECT_NEAR(Span(line->ribbon(), &Vector3::z).second, 100.5f, 1e-4);
        const auto [low, high] = Span(line->startPiece(), &Vector3::z);
        EXPECT_EQ(high - low > 0.5f, c.startPieceShown);
        // The end piece is one unit centred on the destination.
        EXPECT_NEAR(Span(line->endPiece(), &Vector3::z).first, 100, 1e-4);
        EXPECT_NEAR(Span(line->endPiece(), &Vector3::z).second, 101, 1e-4);
    }
}

TEST_F(MarchLines, OnABentRouteTheEndPieceAndTheLastStretchFollowTheLastSegment)
{
    // North, then east: the destination is reached heading along x.
    const auto line = Make(Route({{0, 0, 0}, {0, 0, 60}, {80, 0, 60}}));
    ASSERT_GE(line->Length(), 50);

    // Each lies across the last segment, half its width to either side.
    struct Piece
    {
        Ref<MeshRenderer> renderer;
        float halfWidth;
    };
    for (const Piece& piece : {Piece{line->ribbon(), 0.25f}, Piece{line->endPiece(), 0.5f}}) {
        const auto [zLow, zHigh] = Span(piece.renderer, &Vector3::z);
        EXPECT_NEAR(zLow, 60 - piece.halfWidth, 1e-4);
        EXPECT_NEAR(zHigh, 60 + piece.halfWidth, 1e-4);
    }
    EXPECT_NEAR(Span(line->ribbon(), &Vector3::x).first, 77, 1e-4);
    EXPECT_NEAR(Span(line->ribbon(), &Vector3::x).second, 80, 1e-4);
    EXPECT_NEAR(Span(line->endPiece(), &Vector3::x).first, 79.5f, 1e-4);
    EXPECT_NEAR(Span(line->endPiece(), &Vector3::x).second, 80.5f, 1e-4);
    // The empty start piece has no texture to run along, and no NaN either.
    for (const Vector2& uv : line->startPiece()->SharedMesh()->Uvs(0)) {
        EXPECT_EQ(uv.y, 0);
    }
}

TEST_F(MarchLines, TheTextureRepeatsOnceForEachWidthAlongTheRoute)
{
    const auto line = Make(Route({{0, 0, -0.5f}, {0, 0, 5}, {0, 0, 10}}), Rule::AlwaysShow);
    const std::vector<Vector2>& uvs = line->ribbon()->SharedMesh()->Uvs(0);
    ASSERT_EQ(uvs.size(), 6u);
    EXPECT_FLOAT_EQ(uvs.front().y, 0);
    EXPECT_FLOAT_EQ(uvs[2].y, 10);
    EXPECT_FLOAT_EQ(uvs.back().y, 20);
    EXPECT_FLOAT_EQ(line->maxV(), 2.5f);
    // Collinear points keep the ribbon's width.
    const auto [low, high] = Span(line->ribbon(), &Vector3::x);
    EXPECT_NEAR(high - low, 0.5f, 1e-5);
    EXPECT_EQ(line->ribbon()->SharedMesh()->Triangles().size(), 12u);

    // Always shown: marching does not rebuild it.
    const unsigned version = line->ribbon()->SharedMesh()->Version();
    line->SetMarchedPercent(0.9f);
    EXPECT_EQ(line->ribbon()->SharedMesh()->Version(), version);
}

TEST_F(MarchLines, ShowingTwiceChangesNothingAndDestroyingGivesTheMeshesBack)
{
    const auto line = Make(Route({{0, 0, 0}, {0, 0, 10}}));
    const Ref<Node> instance = line->gameObject();
    line->SetActive(true);
    EXPECT_TRUE(instance->ActiveSelf());
    line->SetActive(false);
    EXPECT_FALSE(instance->ActiveSelf());

    const Ref<MeshRenderer> ribbon = line->ribbon();
    line->Destroy();
    EXPECT_FALSE(ribbon->SharedMesh());
    EXPECT_FALSE(line->gameObject());
    Step();
    EXPECT_FALSE(instance);
}

} // namespace
} // namespace QEL::Map
