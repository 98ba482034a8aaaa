/*
 * Checks the meshes that an Image builds for its simple, sliced, tiled and filled types, and how
 * it follows its sprite. Most tests set up Picture, let MeshAt rebuild it at a given size and
 * compare corners, texture coordinates or covered points. A quad's vertices run from the bottom
 * left over the top left and top right to the bottom right, which the helpers rely on.
 */
#include "engine/RegisterTypes.h"
#include "engine/assets/LateSprites.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

/// An image whose rectangle starts at its local origin, with a sprite of 40 x 20 pixels in an atlas of 80 x 80.
class ImageTest : public test::UiTest
{
public:
    // Dirties the vertices itself, so the mesh is refilled even if the size is the same as before.
    // The result refers to the renderer's own buffer: a later call changes what an earlier
    // reference shows.
    const UiVertexBuffer& MeshAt(Vector2 size)
    {
        Picture->GetRectTransform().SetSizeDelta(size);
        Picture->SetVerticesDirty();
        Canvas::ForceUpdateAll();
        return Picture->GetCanvasRenderer().GetMesh();
    }

    // Takes vertices 0 and 2 of the quad, its opposite corners, as minimum and maximum.
    static Rect QuadArea(const UiVertexBuffer& mesh, int quad)
    {
        const Vector2 min = mesh.Vertex(quad * 4).Position.XY();
        return {min, mesh.Vertex(quad * 4 + 2).Position.XY() - min};
    }

    // Tells whether a triangle of the mesh contains the point. It does if the point is on the same
    // side of all three edges, whichever way the triangle winds. A point exactly on an edge gives
    // zero and does not count, so test points keep clear of the edges.
    static bool Covers(const UiVertexBuffer& mesh, Vector2 point)
    {
        const auto side = [&](std::size_t from, std::size_t to) {
            const Vector2 a = mesh.Vertices()[mesh.Indices()[from]].Position.XY();
            const Vector2 b = mesh.Vertices()[mesh.Indices()[to]].Position.XY();
            return Vector2::Dot(Vector2::Perpendicular(b - a), point - a);
        };
        for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
            const auto [least, most] = std::minmax({side(i, i + 1), side(i + 1, i + 2), side(i + 2, i)});
            if (least > 0 || most < 0) {
                return true;
            }
        }
        return false;
    }

    Ptr<Sprite> Art = New<Sprite>(New<Texture2D>(80, 80), Rect(40, 20, 40, 20));
    Ref<Image> Picture;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Art->Packed = true;
        Picture = AddImage(Root, "Picture", {})->GetComponent<Image>();
        // With the pivot at zero, local coordinates run from (0, 0) to the size.
        Picture->GetRectTransform().SetPivot(Vector2::Zero);
        Picture->SetSprite(Art);
    }
};

TEST_F(ImageTest, ASimpleImageRunsFromTheBottomLeftAndCanKeepItsAspect)
{
    const UiVertexBuffer& mesh = MeshAt({100, 100});
    EXPECT_EQ(mesh.Vertex(1).Position, Vector3(0, 100, 0));
    // The sprite covers 40 to 80 across and 20 to 40 up in a sheet of 80, so u runs from 0.5 to 1
    // and v from 0.25 to 0.5.
    EXPECT_EQ(mesh.Vertex(1).Uv, Vector2(0.5f, 0.5f));
    EXPECT_EQ(mesh.Vertex(3).Uv, Vector2(1, 0.25f));

    Picture->SetPreserveAspect(true);
    Picture->GetRectTransform().SetPivot({0, 1});
    // The 2:1 sprite becomes 100 x 50 in the square. The pivot decides where the spare height
    // goes: at the top the rectangle spans -100 to 0, and the picture takes its upper half.
    EXPECT_EQ(QuadArea(MeshAt({100, 100}), 0), Rect(0, -50, 100, 50));
}

TEST_F(ImageTest, VertexColoursRoundHalfToEven)
{
    // 0.3 and 0.5 times 255 are 76.5 and 127.5, which go to the even neighbours 76 and 128. The
    // values out of range are clamped to 255 and 0.
    Picture->SetColor({0.3f, 0.5f, 2, -1});

    EXPECT_EQ(MeshAt({10, 10}).Vertex(0).Color, Color32(76, 128, 255, 0));
}

TEST_F(ImageTest, SlicedBordersKeepTheirSizeUntilTheyNoLongerFit)
{
    // Left, bottom, right and top. At 200 x 100 the centre, quad 4, is 200 - 30 wide and 100 - 10
    // high. At a width of 15 the two side borders, 30 together, shrink by half, so the left one is
    // 5, while the bottom one still fits and stays 4.
    Art->Border = {10, 4, 20, 6};
    Picture->SetImageType(ImageType::Sliced);
    EXPECT_EQ(QuadArea(MeshAt({200, 100}), 4), Rect(10, 4, 170, 90));
    EXPECT_EQ(QuadArea(MeshAt({15, 100}), 0), Rect(0, 0, 5, 4));

    // Doubling the multiplier halves the borders, so the top right corner is 10 x 3. Without the
    // centre there are eight quads and that corner is number 7.
    Picture->SetPixelsPerUnitMultiplier(2);
    Picture->SetFillCenter(false);
    const UiVertexBuffer& frame = MeshAt({200, 100});
    EXPECT_EQ(frame.VertexCount(), 8 * 4);
    EXPECT_EQ(QuadArea(frame, 7), Rect(190, 97, 10, 3));
}

TEST_F(ImageTest, TheLastTileIsCutShortAndTilesGrowToFitOneMesh)
{
    Picture->SetImageType(ImageType::Tiled);
    const UiVertexBuffer& mesh = MeshAt({100, 20});
    ASSERT_EQ(mesh.VertexCount(), 3 * 4);
    // Tiles of 40 fill 0 to 80, which leaves 20 for the third. Its texture is cut as well: half a
    // tile ends at u = 0.5 + 0.5 / 2 = 0.75.
    EXPECT_EQ(QuadArea(mesh, 2), Rect(80, 0, 20, 20));
    EXPECT_EQ(mesh.Vertex(10).Uv, Vector2(0.75f, 0.5f));

    // Tiles of 40 x 20 would take 1250 x 2500 quads here. The far corner must be covered all the
    // same.
    const UiVertexBuffer& huge = MeshAt({50000, 50000});
    EXPECT_TRUE(Covers(huge, {49999, 49990}));
}

TEST_F(ImageTest, ARepeatingTextureTilesInOneQuad)
{
    const Ptr<Texture2D> texture = New<Texture2D>(40, 20);
    texture->Wrap = TextureWrap::Repeat;
    Picture->SetSprite(New<Sprite>(texture));
    Picture->SetImageType(ImageType::Tiled);

    const UiVertexBuffer& mesh = MeshAt({100, 60});

    ASSERT_EQ(mesh.VertexCount(), 4);
    // The sprite is the whole texture, so repeating needs no extra quads: u ends at 100 / 40 = 2.5
    // and v at 60 / 20 = 3.
    EXPECT_EQ(mesh.Vertex(2).Uv, Vector2(2.5f, 3));
}

TEST_F(ImageTest, AFillGrowsFromItsOrigin)
{
    // A fill and two points close to its edge, one on each side. Horizontal at 0.3, for example,
    // ends at x = 30, between 28 and 32. Radial360 from the top at 0.375 turns by 135 degrees,
    // which is towards the bottom right corner.
    struct Case
    {
        ImageFill Fill;
        Vector2 Inside;
        Vector2 Outside;
    };
    const Case cases[] = {
        {{FillMethod::Horizontal, 0, true, 0.3f}, {28, 50}, {32, 50}},
        {{FillMethod::Vertical, 1, true, 0.3f}, {50, 72}, {50, 68}},
        {{FillMethod::Radial90, 0, true, 0.5f}, {48, 52}, {52, 48}},
        {{FillMethod::Radial90, 2, false, 0.2f}, {10, 75}, {10, 65}},
        {{FillMethod::Radial180, 0, true, 0.5f}, {48, 90}, {52, 90}},
        {{FillMethod::Radial180, 3, true, 0.5f}, {10, 48}, {10, 52}},
        {{FillMethod::Radial360, 2, true, 0.375f}, {90, 13}, {87, 10}},
        {{FillMethod::Radial360, 0, false, 0.9f}, {10, 2}, {30, 2}},
    };
    Picture->SetImageType(ImageType::Filled);
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        Picture->SetFillMethod(each.Fill.Method);
        Picture->SetFillOrigin(each.Fill.Origin);
        Picture->SetFillClockwise(each.Fill.Clockwise);
        Picture->SetFillAmount(each.Fill.Amount);
        EXPECT_TRUE(Covers(MeshAt({100, 100}), each.Inside));
        EXPECT_FALSE(Covers(MeshAt({100, 100}), each.Outside));
    }

    // NaN fails every comparison, so a plain range check would let it through. The fill must come
    // out empty.
    Picture->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(MeshAt({100, 100}).VertexCount(), 0);
}

TEST_F(ImageTest, TheOverrideSpriteDecidesTextureAndNativeSize)
{
    const Ptr<Sprite> pressed = New<Sprite>(New<Texture2D>(64, 32));
    pressed->PixelsPerUnit = 200;
    // Stretched anchors tie the size to the parent's, and the native size has to win over that.
    Picture->GetRectTransform().Stretch();

    Picture->SetOverrideSprite(pressed);
    Picture->SetNativeSize();
    Step();
    // 64 x 32 pixels at 200 per unit come out as 32 x 16.
    EXPECT_EQ(Picture->GetRectTransform().Size(), Vector2(32, 16));
    EXPECT_EQ(Picture->GetCanvasRenderer().GetTexture(), pressed->Sheet);

    Picture->SetOverrideSprite(nullptr);
    EXPECT_EQ(Picture->PreferredSize(0), 40);
}

TEST_F(ImageTest, ASpriteShowsOnceItsAtlasHasArrived)
{
    RegisterTypes();
    SpriteAtlas::Supply supply;
    // The request list is the process's: the listener ends with the test.
    const Ref<Node> listener = Node::Create("Listener");
    SpriteAtlas::Requested().Add(listener, [&supply](std::string, SpriteAtlas::Supply answer) { supply = answer; });
    // The image asks for its sprite by this name, so the atlas has to hold one that bears it.
    Art->Name = "wood";
    Picture->SetSprite(RequestLateSprite("Icons", "wood"));
    const UiVertexBuffer& mesh = MeshAt({100, 100});
    EXPECT_EQ(mesh.VertexCount(), 0);

    const Ptr<SpriteAtlas> atlas = New<SpriteAtlas>();
    atlas->Sprites = {Art};
    supply(atlas);
    // Nothing dirties the image here: the arrival itself must cause the refill. The reference
    // taken above shows the new mesh.
    Step();

    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.Vertex(0).Uv, Vector2(0.5f, 0.25f));
    EXPECT_EQ(Picture->GetCanvasRenderer().GetTexture()->Width(), 80);
}

} // namespace
} // namespace engine
