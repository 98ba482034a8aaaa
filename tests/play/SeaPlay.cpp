#include "boot/app/Boot.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "script/camera/CameraMgr.h"
#include "support/play/CityPlayTest.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/system/WaterSystem.h"

namespace Q7::ScriptCore {
namespace {

using HVN::WaterSystem;
using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::Exploration::ExplorationMgr;

/// The city's sea, as the player sees it: drawn every frame, as the client draws.
class SeaPlay : public test::CityPlayTest
{
protected:
    void SetUp() override
    {
        // The weather's breeze; the city's sea takes its wind from the weather.
        WaterSystem::WeatherWindSpeed = 5;
    }

    void TearDown() override
    {
        WaterSystem::WeatherWindSpeed = 1;
        CityPlayTest::TearDown();
    }

    /// Frames of the client, each drawn.
    base::Ptr<engine::Texture2D> Watch(int frames)
    {
        base::Ptr<engine::Texture2D> last;
        for (int frame = 0; frame < frames; ++frame) {
            PlayFrame(1.0F / 30);
            last = Pictures.Take();
        }
        return last;
    }

    static base::Ref<WaterSystem> Water()
    {
        const base::Ref<engine::Node> node = engine::SceneManager::FindWithTag("Water");
        return node ? node->GetComponent<WaterSystem>() : nullptr;
    }

    /// Pixels that differ between two pictures, over the bottom third, where the city leaves sea in view.
    static int Changed(const engine::Texture2D& a, const engine::Texture2D& b)
    {
        int changed = 0;
        for (int y = 0; y < a.Height() / 3; ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const auto p = a.GetPixel(x, y);
                const auto q = b.GetPixel(x, y);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6 ? 1 : 0;
            }
        }
        return changed;
    }

    /// The sea runs live waves, and they move.
    void ExpectALivingSea(const std::string& name)
    {
        ASSERT_TRUE(Water());
        EXPECT_EQ(HVN::HV_Buoyancy::WaterInstance.Get(), Water().Get());
        const auto before = Watch(6);
        Screenshot(name + "-1");
        const auto after = Watch(20);
        Screenshot(name + "-2");
        EXPECT_EQ(Water()->SimulationsLevel(), 2);
        EXPECT_TRUE(Water()->IsWaterVisible());
        EXPECT_GT(Changed(*before, *after), 1000) << name;
    }
};

TEST_F(SeaPlay, TheCitysSeaMovesComesBackAfterTheSeaFollowsTheCameraAndComesBackAfterARestart)
{
    EnterCity();
    ExpectALivingSea("sea-city");

    // Out to the exploration sea and home again.
    PlayUntil(
        [] {
            return ExplorationMgr::I().BubbleId() != 0 && UnifyWidgetMgr::I().IsOpened(ExplorationMgr::I().BubbleId());
        },
        30);
    const base::Ref<engine::Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(ExplorationMgr::I().BubbleId());
    ASSERT_TRUE(bubble);
    Player.Tap(bubble->Find("Root/Bg") ? bubble->Find("Root/Bg") : bubble->Find("Root/BG"));
    PlayUntil(
        [] {
            return test::WindowDriver::IsShown("UIExplorationHud") &&
                   !test::WindowDriver::IsShown("UIBlackScreenImage");
        },
        30);
    PlayFor(1);
    Watch(10);
    Screenshot("sea-exploring");
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && test::WindowDriver::IsShown("UIHud"); }, 30);
    ExpectALivingSea("sea-after-exploring");

    // A drag moves the camera over the city; the surface follows in steps of 5 m.
    const base::Ref<engine::Camera> camera = CameraMgr::I().BindCamera();
    ASSERT_TRUE(camera);
    const base::Vector3 start = Water()->WaterMeshWorldPosition();
    Pointer.Drag({300, 300}, {60, 700});
    Watch(30);
    const base::Vector3 eye = camera->GetNode()->Position();
    const base::Vector3 mesh = Water()->WaterMeshWorldPosition();
    EXPECT_GT(base::Vector3::Distance(start, mesh), 5.0f);
    EXPECT_LT(std::hypot(mesh.x - eye.x, mesh.z - eye.z), 5.0f);
    Screenshot("sea-city-moved");

    // A restart loads the city again, with a new water.
    Boot::I()->Restart();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(2);
    ExpectALivingSea("sea-after-a-restart");
}

TEST_F(SeaPlay, TheCitysSeaMirrorsTheTown)
{
    EnterCity();
    ASSERT_TRUE(Water());
    // The waves stand still, so that only the mirror differs between the two pictures.
    Water()->TimeScale = 0;
    Watch(6);
    ASSERT_TRUE(Water()->Reflection());
    const auto mirrored = Watch(2);
    Screenshot("sea-city-mirror");
    Water()->ReflectionMode = WaterSystem::ReflectionModeEnum::Off;
    const auto plain = Watch(2);
    Screenshot("sea-city-no-mirror");
    int changed = 0;
    for (int y = 0; y < mirrored->Height(); ++y) {
        for (int x = 0; x < mirrored->Width(); ++x) {
            const auto p = mirrored->GetPixel(x, y);
            const auto q = plain->GetPixel(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 2000) << "the town shows in the water beside it";
}

} // namespace
} // namespace Q7::ScriptCore
