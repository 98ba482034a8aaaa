/*
 * Bakes short YAML snippets of meshes, models and sprites, loads the results back and measures
 * them. Solids are judged by signed volume and bounds, a model by the renderer of its instance,
 * and sprites by single pixels of their sheet. The expected numbers follow by hand from the sizes
 * in the YAML, so the two must change together.
 */
#include "BakerTest.h"
#include "base/text/Format.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace baker {
namespace {

using test::BakedContent;

using Art = test::BakerTest;

/// Positive when the faces of a closed mesh look outwards.
float VolumeOf(const Mesh& mesh)
{
    // Adds up the signed tetrahedra between the origin and each triangle. On a closed mesh the
    // parts outside the solid cancel, so its position does not matter.
    float volume = 0;
    const std::vector<std::uint32_t>& indices = mesh.Triangles();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const auto corner = [&](std::size_t k) { return mesh.Vertices()[indices[i + k]]; };
        volume += Vector3::Dot(corner(0), Vector3::Cross(corner(1), corner(2))) / 6;
    }
    return volume;
}

Color32 PixelOf(const Sprite& sprite, int x, int y)
{
    return sprite.Sheet.As<Texture2D>()->GetPixel(static_cast<int>(sprite.Area.x) + x,
                                                  static_cast<int>(sprite.Area.y) + y);
}

TEST_F(Art, SolidsAreClosedAndFaceOutwardsAlsoWhenMirrored)
{
    // Volumes of one solid before mirroring: the box is 2 * 1 * 2 = 4, and the sphere has radii 1,
    // 0.5 and 1, so 4/3 * pi * 0.5 = 2 * pi / 3.
    const std::vector<std::pair<std::string, float>> volumes = {
        {"box", 4},        {"pyramid", 4 / 3.0f},   {"roof", 2},           {"wedge", 2},     {"cylinder", kPi},
        {"cone", kPi / 3}, {"sphere", 2 * kPi / 3}, {"dome", 2 * kPi / 3}, {"torus", 2.04f},
    };
    std::string yaml;
    for (const auto& [shape, volume] : volumes) {
        yaml += Format("mesh {0}: {{{0}: [2, 1], pos: [3, 1, 0], mirror: x, sides: 48}}\n", shape);
    }
    const BakedContent content(yaml);
    for (const auto& [shape, volume] : volumes) {
        const Ptr<Mesh> mesh = content.Load<Mesh>(shape);
        // The mirrored twin doubles the volume. With its winding left unturned it would count as
        // negative and the sum would drop to about zero.
        EXPECT_NEAR(VolumeOf(*mesh), 2 * volume, 0.05f * volume) << shape;
        EXPECT_NEAR(mesh->LocalBounds().Min().y, 1, 1e-4f) << shape;
        EXPECT_NEAR(mesh->LocalBounds().Max().y, 2, 1e-4f) << shape;
    }
}

TEST_F(Art, AModelGetsARendererAndGroupsHandDownPlaceAndColour)
{
    const BakedContent content(R"(
material model: {Shader: Unlit/Opaque}
model Raft:
  shapes:
    - {color: "#ff0000", pos: [0, 5, 0], shapes: {plane: [2, 4], pos: [[0, 0, 0], [10, 0, 0]]}}
)");
    const Ref<MeshRenderer> renderer = content.Instantiate("Raft")->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial(), content.Load<Material>("model"));
    const Mesh& mesh = *renderer->SharedMesh();
    // Planes 2 wide at x = 0 and x = 10 span -1 to 11, and the group lifts both to y = 5.
    EXPECT_EQ(mesh.LocalBounds(), Bounds::FromMinMax({-1, 5, -2}, {11, 5, 2}));
    EXPECT_THAT(mesh.Colors(), testing::Each(Color32(255, 0, 0)));
    EXPECT_THAT(mesh.Normals(), testing::Each(Vector3::Up));
}

TEST_F(Art, SpritesArePaintedAndPacked)
{
    const BakedContent content(R"(
sprite panel: {size: [40, 30], radius: 8, fill: ["#ffffff", "#000000"], stroke: [2, "#ff0000"]}
sprite apple: 🍎
atlas: none
sprite dot: {size: 16, shape: circle}
)");
    const Ptr<Sprite> panel = content.Load<Sprite>("panel");
    EXPECT_EQ(PixelOf(*panel, 0, 0).a, 0);
    EXPECT_EQ(PixelOf(*panel, 0, 15), Color32(255, 0, 0));
    // Rows count from the bottom, so y = 26 of 30 lies near the white start of the gradient.
    EXPECT_GT(PixelOf(*panel, 20, 26).g, 200) << "a gradient runs down";
    EXPECT_LT(PixelOf(*panel, 20, 3).g, 55);
    EXPECT_EQ(panel->Border, Vector4(9, 9, 9, 9));

    const Ptr<Sprite> apple = content.Load<SpriteAtlas>("Sprites")->GetSprite("apple");
    EXPECT_EQ(apple->Sheet, panel->Sheet);
    EXPECT_FALSE(apple->Area.Overlaps(panel->Area));
    EXPECT_GT(PixelOf(*apple, 64, 48).r, 2 * PixelOf(*apple, 64, 48).b);
    EXPECT_EQ(PixelOf(*apple, 64, 48).a, 255);

    const Ptr<Sprite> dot = content.Load<Sprite>("dot");
    // The line "atlas: none" governs what follows it, so dot has a texture of its own.
    EXPECT_FALSE(dot->Packed);
    EXPECT_FALSE(dot->HasBorder());
    EXPECT_EQ(dot->Sheet->Width(), 16);
}

} // namespace
} // namespace baker
