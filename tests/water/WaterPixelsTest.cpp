#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/engine/PixelTest.h"
#include "support/water/WaterScene.h"
#include "water/mesh/WaterMeshRenderer.h"

namespace HVN {
namespace {

class WaterPixelsTest : public test::WaterScene
{
public:
    using WaterScene::WaterScene;

    /// Over the lower half of the picture, where the sea is.
    static int ChangedPixels(const engine::Texture2D& a, const engine::Texture2D& b)
    {
        int changed = 0;
        for (int y = 0; y < a.Height() / 2; ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const auto p = a.GetPixel(x, y);
                const auto q = b.GetPixel(x, y);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6 ? 1 : 0;
            }
        }
        return changed;
    }

    /// From several cameras, the share of the sea's triangles that the water's renderer drew, worst first, each
    /// picture checked against the same frame drawn with the whole mesh: from the scene's camera over the harbour,
    /// from the city's, looking straight down, and just above the waves, where the box below the surface is drawn.
    double MostOfTheSeaDrawnSeeingTheSameSea()
    {
        engine::Screen::SetSize(240, 320);
        Water->TimeScale = 0;
        for (int frame = 0; frame < 3; ++frame) {
            Draw();
        }
        const base::Ref<engine::Node> meshObject = Water->WaterMeshObject();
        const base::Ref<WaterMeshRenderer> pieces =
            meshObject ? meshObject->GetComponent<WaterMeshRenderer>() : nullptr;
        if (!pieces) {
            ADD_FAILURE() << "the water draws its mesh with a renderer of its own";
            return 1;
        }
        const auto whole = meshObject->AddComponent<engine::MeshRenderer>();
        whole->SetSharedMesh(Water->WaterMesh());
        whole->SetSharedMaterial(Water->WaterMaterial());
        const auto triangles = static_cast<double>(Water->WaterMesh()->Triangles().size() / 3);

        struct Pose
        {
            const char* Name;
            base::Vector3 Position;
            base::Vector3 Angles;
            bool BoxDrawn;
        };
        const Pose poses[] = {{"harbour", Camera->Position(), Camera->EulerAngles(), false},
                              {"city", {-24, 29, -24}, {49, 45, 0}, false},
                              {"down", {10, 40, 5}, {90, 0, 0}, false},
                              {"low", {0, 2, 0}, {10, 200, 0}, true}};
        double most = 0;
        for (const Pose& pose : poses) {
            Camera->SetPosition(pose.Position);
            Camera->SetEulerAngles(pose.Angles);
            pieces->SetEnabled(true);
            whole->SetEnabled(false);
            for (int frame = 0; frame < 3; ++frame) {
                Draw();
            }
            const auto drawn = Pictures.Save(std::string("sea-pieces-") + pose.Name);
            EXPECT_GT(pieces->TrianglesDrawn(), 0) << pose.Name;
            EXPECT_EQ(pieces->DrawsBox, pose.BoxDrawn) << pose.Name;
            most = std::max(most, pieces->TrianglesDrawn() / triangles);

            pieces->SetEnabled(false);
            whole->SetEnabled(true);
            Draw();
            const auto all = Pictures.Take();
            int changed = 0;
            for (int y = 0; y < all->Height(); ++y) {
                for (int x = 0; x < all->Width(); ++x) {
                    changed += all->GetPixel(x, y) == drawn->GetPixel(x, y) ? 0 : 1;
                }
            }
            EXPECT_EQ(changed, 0) << pose.Name;
        }
        whole->SetEnabled(false);
        pieces->SetEnabled(true);
        return most;
    }
};

TEST_F(WaterPixelsTest, TheSeaMovesWithTheWind)
{
    engine::Screen::SetSize(480, 300);
    for (int frame = 0; frame < 10; ++frame) {
        Draw();
    }
    const auto first = Pictures.Save("sea-live-1");
    for (int frame = 0; frame < 20; ++frame) {
        Draw();
    }
    const auto second = Pictures.Save("sea-live-2");
    EXPECT_GT(ChangedPixels(*first, *second), 2000);
    EXPECT_GT(engine::ComputeShader::DispatchCount(), 0);

    // As the city's camera sees it.
    Camera->SetPosition({-24, 29, -24});
    Camera->SetEulerAngles({49, 45, 0});
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
    }
    Pictures.Save("sea-from-the-city-camera");
}

TEST_F(WaterPixelsTest, TheBoxBelowTheSeaIsLeftOutOnlyWhereTheSurfaceCoversIt)
{
    engine::Screen::SetSize(240, 160);
    const auto boxHidden = [&] { return Water->WaterMaterial()->IsKeywordEnabled("BOX_HIDDEN"); };
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    EXPECT_TRUE(boxHidden()) << "from above";

    // Under the surface, looking down, the box is all there is to see.
    Camera->SetPosition({0, -3, 0});
    Camera->SetEulerAngles({90, 0, 0});
    // Without the haze, which would hide it at that depth, and as far as its floor.
    engine::RenderSettings::Current().Fog = false;
    Camera->GetComponent<engine::Camera>()->FarClipPlane = 5000;
    Draw();
    EXPECT_FALSE(boxHidden()) << "from below";
    const base::Color32 background(Camera->GetComponent<engine::Camera>()->BackgroundColor);
    const base::Color32 seen = Pixel(120, 80);
    EXPECT_GT(std::abs(seen.r - background.r) + std::abs(seen.g - background.g) + std::abs(seen.b - background.b), 24);

    // A camera just over the waves might have a crest above it: the box stays.
    Camera->SetPosition({0, 2, 0});
    Draw();
    EXPECT_FALSE(boxHidden()) << "just over the surface";
}

TEST_F(WaterPixelsTest, ItsOwnObjectsComeAndGoWithItButADesignersChildStays)
{
    const auto buoy = engine::Node::Create("Buoy", Water->GetNode());
    buoy->SetAsFirstSibling();
    auto mask = New<engine::Texture2D>(8, 8);
    mask->Fill(base::Color32(255, 0, 0, 255));
    Water->UseFoamMask = true;
    Water->FoamMask = mask;
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    ASSERT_TRUE(Water->TemporaryObject());
    EXPECT_TRUE(buoy) << "the water's first child is the designer's, not the water's";
    EXPECT_EQ(test::PixelsOf(*Water->FoamCompositionMask())->GetPixel(100, 100).r, 255);

    // Disabled, it lets go of what it made; enabled again, it builds it all anew, the designer's mask too.
    Water->SetEnabled(false);
    Draw();
    EXPECT_FALSE(Water->TemporaryObject());
    EXPECT_FALSE(Water->WaterMaterial());
    Water->SetEnabled(true);
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    EXPECT_TRUE(Water->TemporaryObject());
    EXPECT_TRUE(Water->WaterMesh());
    EXPECT_TRUE(buoy);
    EXPECT_EQ(test::PixelsOf(*Water->FoamCompositionMask())->GetPixel(100, 100).r, 255);
    EXPECT_EQ(Water->GetNode()->ChildCount(), 2);
}

TEST_F(WaterPixelsTest, AWholeFresnelPowerShowsAsTheGeneralPowerDoes)
{
    engine::Screen::SetSize(240, 160);
    Water->TimeScale = 0;
    const auto shown = [&](float power) {
        Water->ReflectionFresnel = power;
        for (int frame = 0; frame < 3; ++frame) {
            Draw();
        }
        return Pictures.Take();
    };
    const auto whole = [&] { return Water->WaterMaterial()->IsKeywordEnabled("WHOLE_FRESNEL_POWER"); };
    const auto five = shown(5);
    EXPECT_TRUE(whole());
    for (const float power : {1.0f, 3.0f, 5.0f, 12.0f}) {
        const auto product = shown(power);
        EXPECT_TRUE(whole()) << power;
        const auto general = shown(power + 0.0001f);
        EXPECT_FALSE(whole()) << power;
        EXPECT_EQ(ChangedPixels(*product, *general), 0) << power;
        if (power != 5) {
            EXPECT_GT(ChangedPixels(*product, *five), 500) << power << " against 5";
        }
    }
    shown(5.5f);
    EXPECT_FALSE(whole());
    shown(16);
    EXPECT_FALSE(whole());
}

// Live waves lie on the GPU alone, where they may move a vertex anywhere: the whole surface is drawn.
TEST_F(WaterPixelsTest, LiveWavesDrawTheWholeSurface)
{
    EXPECT_GT(MostOfTheSeaDrawnSeeingTheSameSea(), 0.9);
}

class PrebakedPixelsTest : public WaterPixelsTest
{
public:
    PrebakedPixelsTest() : WaterPixelsTest("", "", true) {}
};

// Pre-baked frames say how far they move a vertex: each camera is given the pieces of the endless sea's mesh, which
// reaches the far clip all round, that can show in its view, and sees the same sea as with the whole mesh.
TEST_F(PrebakedPixelsTest, EachCameraIsGivenThePiecesOfTheSeaInItsViewAndSeesTheSameSea)
{
    Water->isRealtime = false;
    EXPECT_LT(MostOfTheSeaDrawnSeeingTheSameSea(), 0.5);
    EXPECT_GT(Water->WaveReach(), 0.1) << "the bake's waves move the surface";
    EXPECT_LT(Water->WaveReach(), 10.0f);
}

TEST_F(PrebakedPixelsTest, ThePreBakedWavesPlayTheFramesOfTheBake)
{
    engine::Screen::SetSize(480, 300);
    Water->isRealtime = false;
    const long long dispatches = engine::ComputeShader::DispatchCount();
    for (int frame = 0; frame < 10; ++frame) {
        Draw();
    }
    const auto first = Pictures.Save("sea-prebaked-1");
    ASSERT_TRUE(Water->Frames(1).Displacement);
    EXPECT_EQ(Water->Frames(1).Displacement->size(), 150u);
    EXPECT_EQ(Water->Frames(2).Normal->size(), 150u);
    for (int frame = 0; frame < 20; ++frame) {
        Draw();
    }
    const auto second = Pictures.Save("sea-prebaked-2");
    EXPECT_GT(ChangedPixels(*first, *second), 2000);
    EXPECT_EQ(engine::ComputeShader::DispatchCount(), dispatches) << "no spectrum runs";

    // The baked height data follow the same waves.
    bool isEmpty = false;
    float lowest = 1e9f;
    float highest = -1e9f;
    for (float x = 0; x < 72; x += 3) {
        const float height = Water->GetWaterSurfaceData({x, 0, 0}, isEmpty).Position.y;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    EXPECT_LT(lowest, -0.4f);
    EXPECT_GT(highest, -0.4f);
    EXPECT_LT(highest - lowest, 2.0f);
}

} // namespace
} // namespace HVN
