/*
 * Loads the building models named by the configuration tables from the sample content and checks
 * that the city can use them. The fixture's loader turns a display key and a kind into an asset
 * path, and the tests walk the building and level tables with it, so rows added to the tables are
 * checked without a change here. One test renders the models in a single picture and compares the
 * pixel at each model's middle with the sky colour. The last one measures the edit grid against
 * the area it has to cover.
 */
#include "config/tables/buildings.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/host/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "support/assets/AssetsTest.h"
#include "support/engine/PixelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace Q7::ScriptGame::City {
namespace {

using QEL::DisplayKeyType;

/// The sample content's buildings, as the city loads them.
class BuildingModelsTest : public test::AssetsTest
{
protected:
    void SetUp() override { UseWholeContent(); }

    // Gives null when the key has no path for that kind, so callers must test the result before
    // they use it.
    static Ref<engine::Node> Load(int32_t displayKey, DisplayKeyType kind)
    {
        const std::string path = QEL::ToDisplayKeyAssetPath(displayKey, kind);
        return path.empty() ? nullptr : QEL::ResourceMgr::LoadGameObject(path);
    }

    test::Snapshots Pictures;
};

TEST_F(BuildingModelsTest, NoRingOffersAButtonWhoseOperationDoesNothing)
{
    // The operations that only keep the building in their context: a tap on their button would do nothing at all.
    using Ids = XCfg::BuildingBtnType;
    const std::set<int32_t> idle = {Ids::BtnLayout,    Ids::BtnPackUp, Ids::BtnTechnology,
                                    Ids::BtnWarehouse, Ids::BtnWater,  Ids::BtnWorker};
    XCfg::Building::I().Foreach([&](const Ptr<XCfg::Building>& row) {
        for (const int32_t button : row->ButtonList) {
            EXPECT_FALSE(idle.contains(button)) << row->Id << " offers button " << button;
        }
    });
}

TEST_F(BuildingModelsTest, EveryKindHasItsSiteStagesAndEveryLevelAFinishedModelThatTheCityCanHold)
{
    // The kinds of one display key double as the stages of a building site, so a single key per
    // building names all six models.
    const DisplayKeyType stages[] = {DisplayKeyType::Icon,    DisplayKeyType::Image, DisplayKeyType::Prefab,
                                     DisplayKeyType::Profile, DisplayKeyType::Spine, DisplayKeyType::Other};
    int kinds = 0;
    XCfg::Building::I().Foreach([&](const Ptr<XCfg::Building>& row) {
        ++kinds;
        for (const DisplayKeyType stage : stages) {
            const Ref<engine::Node> model = Load(row->DisplayKey, stage);
            EXPECT_TRUE(model && model->GetComponentInChildren<engine::Renderer>(true))
                << row->Id << " stage " << static_cast<int>(stage);
        }
    });
    // An empty table would let the loop above pass without checking a model; the lower bound on
    // the count prevents that.
    EXPECT_GE(kinds, 9);

    int levels = 0;
    XCfg::BuildingLevel::I().Foreach([&](const Ptr<XCfg::BuildingLevel>& row) {
        ++levels;
        SCOPED_TRACE(testing::Message() << row->BuildingID << " level " << row->Level);
        const Ref<engine::Node> model = Load(row->DisplayKey, DisplayKeyType::Prefab);
        // ASSERT returns only from this lambda, so a level without a model skips its own remaining
        // checks while the later rows are still visited.
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->GetComponent<engine::BoxCollider>());
        EXPECT_TRUE(model->GetComponent<engine::RigidBody>());
        EXPECT_TRUE(model->Find("DockRect"));
        EXPECT_FALSE(QEL::ToDisplayKeyAssetPath(row->DisplayKey, DisplayKeyType::Icon).empty());
    });
    EXPECT_GE(levels, 17);
}

TEST_F(BuildingModelsTest, TheBuildingsStandInARowForPeopleToLookAt)
{
    engine::Screen::SetSize(1200, 700);
    const Ref<engine::Node> eye = engine::Node::Create("Camera");
    eye->SetPosition(Vector3(22, 40, -48));
    eye->SetEulerAngles(Vector3(38, -8, 0));
    const Ref<engine::Camera> camera = eye->AddComponent<engine::Camera>();
    camera->FieldOfView = 45;
    camera->BackgroundColor = Color(0.62F, 0.83F, 0.89F, 1);
    const Ref<engine::Node> sun = engine::Node::Create("Sun");
    sun->SetEulerAngles(Vector3(50, 30, 0));
    sun->AddComponent<engine::Light>();

    // The finished levels in the front rows, the sites of the first kinds behind them.
    std::vector<Ref<engine::Node>> placed;
    float x = 0;
    float z = 0;
    XCfg::BuildingLevel::I().Foreach([&](const Ptr<XCfg::BuildingLevel>& row) {
        if (const Ref<engine::Node> model = Load(row->DisplayKey, DisplayKeyType::Prefab)) {
            placed.push_back(model);
            model->SetPosition(Vector3(x, 0, z));
            // The city hall takes 13 units and other buildings 7. A row of sevens places models at
            // 0, 7 and so on up to 42; the next x would be 49, which is past 45, so it wraps and z
            // moves back by 9.
            x += row->BuildingID == XCfg::BuildingIDType::CityHall ? 13 : 7;
            if (x > 45) {
                x = 0;
                z -= 9;
            }
        }
    });
    x = 0;
    for (const DisplayKeyType stage : {DisplayKeyType::Icon, DisplayKeyType::Image, DisplayKeyType::Prefab,
                                       DisplayKeyType::Profile, DisplayKeyType::Spine, DisplayKeyType::Other}) {
        // x advances only for a model that loads, so a missing stage leaves no gap. With all six
        // present they stand at x = -10, 3, 16, 29, 42 and 55.
        if (const Ref<engine::Node> model = Load(1521001, stage)) {
            placed.push_back(model);
            model->SetPosition(Vector3(x - 10, 0, 14));
            x += 13;
        }
    }
    // Taken after the last model is placed; the pixels read below come from this picture, so
    // nothing may move between here and the loop.
    const Ptr<engine::Texture2D> picture = Pictures.Save("building-models");
    // Every model stands in the picture: the middle of what it draws is on the screen and shows something other
    // than the sky.
    EXPECT_GE(placed.size(), 20u);
    const Color32 sky(camera->BackgroundColor);
    for (const Ref<engine::Node>& model : placed) {
        const std::vector<Ref<engine::Renderer>> renderers = model->GetComponentsInChildren<engine::Renderer>();
        ASSERT_FALSE(renderers.empty()) << model->Name;
        // Starts from a real renderer's box, since a default one could pull the origin into the
        // result. Encapsulating the first box again in the loop changes nothing.
        Bounds bounds = renderers.front()->WorldBounds();
        for (const Ref<engine::Renderer>& renderer : renderers) {
            bounds.Encapsulate(renderer->WorldBounds());
        }
        const Vector3 seen = camera->WorldToScreenPoint(bounds.center);
        // A point behind the camera can still project into the screen's range, hence the test of
        // z. The limits repeat the size set above, and the assertion must come before GetPixel so
        // that no pixel outside the picture is asked for.
        ASSERT_TRUE(seen.z > 0 && seen.x >= 0 && seen.x < 1200 && seen.y >= 0 && seen.y < 700)
            << model->Name << " " << seen.ToString();
        const Color32 pixel = picture->GetPixel(static_cast<int>(seen.x), static_cast<int>(seen.y));
        // The differences of the three channels are summed: 8 in each gives 24 and still counts as
        // sky, one step more in any channel passes.
        EXPECT_GT(std::abs(pixel.r - sky.r) + std::abs(pixel.g - sky.g) + std::abs(pixel.b - sky.b), 24)
            << model->Name << " at " << seen.ToString();
    }
}

TEST_F(BuildingModelsTest, TheEditGridTurnedFlatOverTheMiddleOfTheCityCoversAllOfItBothWays)
{
    const Ref<engine::Node> grid = Load(1511000095, DisplayKeyType::Prefab);
    ASSERT_TRUE(grid);
    // Centred on 60 and expected to reach from 0 to 120, the grid has to measure 120 units along
    // both x and z once it lies flat.
    grid->SetPosition(Vector3(60, 0.45F, 60));
    grid->SetEulerAngles(Vector3(90, 0, 0));
    const std::vector<Ref<engine::Renderer>> renderers = grid->GetComponentsInChildren<engine::Renderer>(true);
    ASSERT_FALSE(renderers.empty());
    Bounds bounds = renderers.front()->WorldBounds();
    for (const Ref<engine::Renderer>& renderer : renderers) {
        bounds.Encapsulate(renderer->WorldBounds());
    }
    EXPECT_NEAR(bounds.Min().x, 0, 0.1F);
    EXPECT_NEAR(bounds.Max().x, 120, 0.1F);
    EXPECT_NEAR(bounds.Min().z, 0, 0.1F);
    EXPECT_NEAR(bounds.Max().z, 120, 0.1F);
    EXPECT_NEAR(bounds.center.y, 0.45F, 0.1F);
}

} // namespace
} // namespace Q7::ScriptGame::City
