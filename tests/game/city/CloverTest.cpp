#include "game/city/menu/BuildingCloverComponent.h"

#include "actors/RegisterTypes.h"
#include "actors/actor/ActorMgr.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/EntityRenderComponent.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/menu/BuildingCloverUtils.h"
#include "game/city/menu/CloverPresenter.h"
#include "game/city/operate/CityEntityOperateMgr.h"
#include "game/hud/locator/UILocator.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetCamera.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/ClientConfig.h"
#include "support/engine/Finger.h"
#include "support/game/KeptWidgetCamera.h"
#include "support/game/LStateProbe.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/widgets/images/QELImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using test::LStateProbe;
using testing::ElementsAre;

constexpr int kCrateKey = 9010;
constexpr int32_t kDwelling = XCfg::BuildingIDType::Dwelling;

constexpr const char* kWorld = R"(
model Crate:
  shapes: {box: 2, color: "#b5482f"}
  BoxCollider: {Size: [2, 2, 2]}
)";

/// A building as the menu sees one: its menu and its tint.
class RProbe final : public RCityEntity
{
public:
    int32_t DisplayKey() const override { return kCrateKey; }
    std::vector<EntityComponentAttribute> ComponentAttributes() const override
    {
        return {EntityComponentAttribute::Of<BuildingCloverComponent>("BuildingCloverComponent"),
                EntityComponentAttribute::Of<EntityRenderComponent>("EntityRenderComponent")};
    }
};

/// How wide a laid-out node stands on the screen.
float ScreenWidthOf(const Ref<Node>& node)
{
    const engine::RectTransform::Corners corners = engine::RectTransform::Of(*node)->WorldCorners();
    const Ref<engine::Camera> camera = engine::Canvas::Above(*node)->EventCamera();
    return (camera->WorldToScreenPoint(corners[2]) - camera->WorldToScreenPoint(corners[1])).Magnitude();
}

class CloverTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        engine::Screen::SetSize(443, 960);
        RegisterTypes();
        ScriptCore::RegisterActorTypes();
        cspb::RegisterTypes();
        StartUi(kWorld, {"kit", "engine", "citymenu", "city", "design", "config", "hud"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        WorldCamera->GetNode()->SetPosition({20, 30, 0});
        WorldCamera->GetNode()->LookAt({20, 0, 20});
        WidgetCamera::Install({[this] { return static_cast<bool>(WorldCamera); }, [this] { return WorldCamera; },
                               [] { return Vector2(0, 1000); },
                               [this] { return WorldCamera->GetNode()->Position().y; }});
        const Ptr<ClientConfig> config = New<ClientConfig>();
        config->WidgetCfg.ScaleCurve = Curve::Linear(0, 1, 1, 1);
        SingletonConfig<ClientConfig>::Set(config);
        SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[kCrateKey].Prefab = "Assets/Q7/Res/UI/Crate.prefab";
        ScriptCore::ActorMgr::Init({});
        UnifyWidgetMgr::I().Init();
        WidgetRgsConf::Register();
        WidgetModelAdapter::I().Init();
        UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
        QEL::ModuleMgr& modules = QEL::ModuleMgr::I();
        modules.Register(QEL::GameTime::I());
        modules.Register(CityBlockMgr::I());
        modules.Register(Entities);
        modules.Register(Input);
        Entities.SetFactory(&XCfg::CityUnitType::Building,
                            New<CityEntityPairFactory>(CityEntityClassPair::Of<LStateProbe, RProbe>()));
        QEL::ModuleMgr::I().OnEvent<QEL::ISceneLoadedEvent>(std::string("Q7_City_01"));
    }

    void TearDown() override
    {
        QEL::ModuleMgr::I().CleanAll();
        WidgetModelAdapter::I().DeInit();
        UnifyWidgetMgr::I().DeInit();
        ScriptCore::ActorMgr::DeInit();
        WindowTest::TearDown();
    }

    Ptr<LStateProbe> Put(int64_t id, int x, int z, CityEntityState state, int32_t cfgId = kDwelling)
    {
        const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = id;
        unit->unitType = XCfg::CityUnitType::I().Building();
        unit->cfgID = cfgId;
        unit->pos = New<cspb::Coord>();
        unit->property = New<cspb::CityPropertyUnion>();
        unit->property->building = New<cspb::CityBuildingProp>();
        unit->property->building->level = 1;
        const Ptr<LStateProbe> entity = Entities.CreateLCitiEntity(unit).As<LStateProbe>();
        entity->Wanted = state;
        entity->RefreshState(false);
        entity->SetPlaceInfo(PlaceInfo(x, z, BlockDirection::Positive_Z, cfgId), false);
        Entities.CreateRCityEntity(entity, true);
        // The model and the ring's picture are loads, which a slow machine brings frames later: half a second on
        // from the model, and once the ring, where one opened, has its picture.
        RunUntil([&] { return !Entities.OneRCityEntity(id)->IsLoading(); }, 5);
        RunFor(0.5);
        RunUntil([&] { return Shows(Menu(id)->GetCloverWidgetId()); }, 5);
        return entity;
    }

    Ref<BuildingCloverComponent> Menu(int64_t id) const
    {
        return Entities.OneRCityEntity(id)->GetComponent<BuildingCloverComponent>();
    }

    /// Whether a widget that is open has its picture; one that is not open shows nothing to wait for.
    static bool Shows(int64_t widget)
    {
        return !UnifyWidgetMgr::I().IsOpened(widget) ||
               static_cast<bool>(UnifyWidgetMgr::I().GetBubbleGameObject(widget));
    }

    static Ptr<CloverPresenter::Para> OpenPara(int64_t widget)
    {
        auto* presenter = dynamic_cast<CloverPresenter*>(UnifyWidgetMgr::I().GetWidget(widget));
        return presenter ? presenter->CurrentPara() : nullptr;
    }

    static std::vector<int32_t> Ids(const CloverOperates& operates)
    {
        std::vector<int32_t> ids;
        for (const CloverOperate& operate : operates) {
            ids.push_back(operate.CfgID);
        }
        return ids;
    }

    /// Opens an icon bubble at the ring of the building.
    int64_t OpenBubble(int64_t building)
    {
        const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
        para->Icon = 1511000460;
        const int64_t bubble = UnifyWidgetMgr::I().Open<UnifyIconBubble>(Menu(building)->GetCloverPos(), "", para);
        RunFor(0.5);
        RunUntil([&] { return Shows(bubble); }, 5);
        return bubble;
    }

    static Ref<Node> DiscOf(int64_t bubble) { return UnifyWidgetMgr::I().GetBubbleGameObject(bubble)->Find("Root/Bg"); }

    /// Moves a bubble that opened at the ring of the building until the centre of its disc stands at the screen point.
    void MoveDisc(int64_t bubble, int64_t building, Vector2 point)
    {
        const Vector2 shift = point - test::ScreenCentreOf(DiscOf(bubble));
        const Vector3 screen = WorldCamera->WorldToScreenPoint(Menu(building)->GetCloverPos());
        UnifyWidgetMgr::I().SetPos(bubble, WorldCamera->ScreenToWorldPoint(screen + Vector3(shift.x, shift.y, 0)));
        RunFor(0.5);
    }

    CityEntityMgr& Entities = CityEntityMgr::I();
    CityEntityInteractMgr& Input = CityEntityInteractMgr::I();
};

TEST_F(CloverTest, SelectingABuildingOpensItsButtonsAndLettingItGoClosesThem)
{
    Put(1, 20, 20, CityEntityState::Normal);
    ASSERT_TRUE(Input.SelectEntity(Entities.OneRCityEntity(1), true));
    const int64_t widget = Menu(1)->GetCloverWidgetId();
    ASSERT_TRUE(UnifyWidgetMgr::I().IsOpened(widget));
    using Btn = XCfg::BuildingBtnType;
    EXPECT_THAT(Ids(OpenPara(widget)->Operates), ElementsAre(Btn::BtnDetail, Btn::BtnUpgrade));
    RunFor(1);
    Screenshot("city-clover");

    Input.TryUnSelectEntity();
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(widget));
    EXPECT_FALSE(Menu(1)->IsSelected());
}

TEST_F(CloverTest, ABubbleOverTheRingLeavesItsButtonsInFrontAndTheirTapsToThem)
{
    Put(1, 20, 20, CityEntityState::Normal);
    ASSERT_TRUE(Input.SelectEntity(Entities.OneRCityEntity(1), true));
    const Ref<Node> button =
        UnifyWidgetMgr::I().GetBubbleGameObject(Menu(1)->GetCloverWidgetId())->Find("Root/Buttons/1/Btn");
    ASSERT_TRUE(button);
    RunFor(1);

    // A bubble that opens later, moved until its disc lies on the first button.
    const int64_t bubble = OpenBubble(1);
    MoveDisc(bubble, 1, test::ScreenCentreOf(button));
    const Ref<Node> disc = DiscOf(bubble);
    ASSERT_LT((test::ScreenCentreOf(disc) - test::ScreenCentreOf(button)).Magnitude(), 2.0F);
    Screenshot("city-clover-under-a-bubble");

    // The tap that the player aims at the button reaches the button.
    const Ref<Node> hit = Player.HitAt(test::ScreenCentreOf(button));
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == button || hit->IsChildOf(button)) << hit->Path();
}

TEST_F(CloverTest, AnEdgeArrowOverTheRingGivesWayToItsButtonsUntilTheRingCloses)
{
    Put(1, 20, 20, CityEntityState::Normal);
    ASSERT_TRUE(Input.SelectEntity(Entities.OneRCityEntity(1), true));
    const Ref<Node> ring = UnifyWidgetMgr::I().GetBubbleGameObject(Menu(1)->GetCloverWidgetId());
    const Ref<Node> button = ring->Find("Root/Buttons/1/Btn");
    ASSERT_TRUE(button);
    RunFor(1);

    // An arrow at a target far out of view, standing where its ray met the edge right over the first button.
    const Ref<Node> far = Node::Create("Far");
    far->SetPosition({20, 0, 900});
    const Ref<UILocatorComponent> arrow = UILocator::StartLocator(far, 1511000417);
    ASSERT_TRUE(arrow && arrow->Cursor);
    arrow->GetNode()->SetPosition(button->Position());
    // Placed so, it shows, as an arrow does once its ray has met the edge.
    arrow->GetNode()->SetActive(true);
    RunFor(0.5);
    Screenshot("city-clover-under-an-edge-arrow");

    const Ref<Node> cursor = arrow->Cursor->GetNode();
    const Ref<Node> hit = Player.HitAt(test::ScreenCentreOf(button));
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == button || hit->IsChildOf(button)) << hit->Path();
    EXPECT_EQ(engine::CanvasGroup::CombinedAlpha(*cursor), 0.0F);

    // Once the ring closes, the arrow shows and takes its taps again.
    Input.TryUnSelectEntity();
    RunFor(0.5);
    EXPECT_EQ(engine::CanvasGroup::CombinedAlpha(*cursor), 1.0F);
    const Ref<Node> back = Player.HitAt(test::ScreenCentreOf(cursor));
    EXPECT_TRUE(back && (back == cursor || back->IsChildOf(cursor))) << (back ? back->Path() : "nothing");
    UILocator::EndLocator(arrow);
}

TEST_F(CloverTest, ABubbleThatMeetsTheButtonsOfAGhostGivesWayUntilItsRingCloses)
{
    Put(2, 20, 20, CityEntityState::Placing);
    const int64_t widget = Menu(2)->GetCloverWidgetId();
    const Ref<Node> ring = UnifyWidgetMgr::I().GetBubbleGameObject(widget);
    const Ref<Node> button = ring->Find("Root/Buttons/1/Btn");
    ASSERT_TRUE(button);
    RunFor(1);

    // A bubble whose disc reaches over the first button from outside the ring.
    const Vector2 outwards = (test::ScreenCentreOf(button) - test::ScreenCentreOf(ring->Find("Root"))).Normalized();
    const float buttonRadius = ScreenWidthOf(button) / 2;
    const int64_t bubble = OpenBubble(2);
    const Ref<Node> disc = DiscOf(bubble);
    const float discRadius = ScreenWidthOf(disc) / 2;
    MoveDisc(bubble, 2, test::ScreenCentreOf(button) + outwards * (buttonRadius + discRadius) * 0.8F);
    Screenshot("city-ghost-beside-a-bubble");

    // A tap on the part of the disc that the button leaves free no longer reaches the bubble.
    const Vector2 freePart = test::ScreenCentreOf(disc) + outwards * discRadius * 0.7F;
    const auto onDisc = [&] {
        const Ref<Node> hit = Player.HitAt(freePart);
        return hit && (hit == disc || hit->IsChildOf(disc));
    };
    EXPECT_FALSE(onDisc());
    EXPECT_EQ(engine::CanvasGroup::CombinedAlpha(*disc), 0.0F);

    // Once the ghost and its ring are gone, the bubble is back.
    CityEntityOperateMgr::I().Create(Entities.OneRCityEntity(2),
                                     BuildingCloverUtils::OperateOf(XCfg::BuildingBtnType::BtnCancel));
    RunFor(0.5);
    EXPECT_TRUE(onDisc());
    EXPECT_EQ(engine::CanvasGroup::CombinedAlpha(*disc), 1.0F);
}

TEST_F(CloverTest, AGhostOffTheScreenOpensItsRingAndLeavesACameraWithoutASceneWhereItIs)
{
    // Off the city, as over the fishing game or while a reconnect loads the city again, the camera has no scene's
    // settings to move by: the ring that a ghost opens far off the screen moves nothing.
    ASSERT_FALSE(ScriptCore::CameraMgr::I().CurrentSceneCfg());
    Put(9, 200, 200, CityEntityState::Placing);
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(Menu(9)->GetCloverWidgetId()));
    RunFor(0.5);
    EXPECT_NE(ScriptCore::CameraMgr::I().CurrentModeType(), ScriptCore::CameraModeType::FocusOn);
}

TEST_F(CloverTest, TheButtonsFollowTheStateAndTheRing)
{
    const Ptr<LStateProbe> building = Put(1, 20, 20, CityEntityState::Normal);
    using Btn = XCfg::BuildingBtnType;
    // The hall offers five of its list when normal; during an upgrade the upgrade gives way to the speed-up.
    building->UnitInfo->cfgID = XCfg::BuildingIDType::CityHall;
    EXPECT_THAT(Ids(BuildingCloverUtils::GetCloverOperates(*building)),
                ElementsAre(Btn::BtnDetail, Btn::BtnUpgrade, Btn::BtnRation, Btn::BtnPolicy));
    building->Wanted = CityEntityState::Upgrading;
    building->RefreshState(false);
    EXPECT_THAT(Ids(BuildingCloverUtils::GetCloverOperates(*building)),
                ElementsAre(Btn::BtnDetail, Btn::BtnSpeedUp, Btn::BtnRation, Btn::BtnPolicy));
    building->Wanted = CityEntityState::Build;
    building->RefreshState(false);
    EXPECT_THAT(Ids(BuildingCloverUtils::GetCloverOperates(*building)), ElementsAre(Btn::BtnSpeedUp));
}

TEST_F(CloverTest, MoreThanFiveButtonsShowTheFirstFive)
{
    Put(1, 20, 20, CityEntityState::Normal);
    CloverOperates many;
    for (int32_t id = XCfg::BuildingBtnType::BtnDetail; id < XCfg::BuildingBtnType::BtnDetail + 7; ++id) {
        many.push_back({.CfgID = id, .EnitytOperate = BuildingCloverUtils::OperateOf(id)});
    }
    Menu(1)->CreateOrUpdateClover(many);
    const Ptr<CloverPresenter::Para> para = OpenPara(Menu(1)->GetCloverWidgetId());
    ASSERT_TRUE(para);
    EXPECT_EQ(para->Operates.size(), 5U);
    EXPECT_EQ(para->Operates.back().CfgID, XCfg::BuildingBtnType::BtnDetail + 4);
}

TEST_F(CloverTest, TheMenuOfABuildingBeingPlacedGreysItsConfirmOnAnOccupiedSpotAndKeepsItsWidget)
{
    // A quay to dock at, and a spot further off that another building takes.
    CityBlockMgr& grid = CityBlockMgr::I();
    grid.SetBlockInfo(base::RectInt(10, 19, 30, 1), CityBlockInfo::Board, CityBlockMgr::CityMapId);
    grid.SetBlockInfo(base::RectInt(30, 30, 10, 10), CityBlockInfo::BuildingOnWater, CityBlockMgr::CityMapId);
    const Ptr<LStateProbe> placing = Put(2, 20, 20, CityEntityState::Placing);
    const int64_t widget = Menu(2)->GetCloverWidgetId();
    ASSERT_TRUE(UnifyWidgetMgr::I().IsOpened(widget));
    ASSERT_EQ(OpenPara(widget)->Operates.size(), 3U);
    EXPECT_TRUE(OpenPara(widget)->Operates.at(1).Enable);

    placing->SetPlaceInfo(PlaceInfo(30, 30, BlockDirection::Positive_Z, kDwelling), true);
    EXPECT_EQ(Menu(2)->GetCloverWidgetId(), widget);
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(widget));
    EXPECT_FALSE(OpenPara(widget)->Operates.at(1).Enable);

    // Turning writes the direction into the record that confirm sends.
    CityEntityOperateMgr::I().Create(Entities.OneRCityEntity(2),
                                     BuildingCloverUtils::OperateOf(XCfg::BuildingBtnType::BtnRotate));
    EXPECT_EQ(placing->UnitInfo->dir, 1);
    EXPECT_EQ(placing->PlaceInfo.Direction, BlockDirection::Positive_X);

    // Cancel takes the building being placed away, and its menu with it.
    CityEntityOperateMgr::I().Create(Entities.OneRCityEntity(2),
                                     BuildingCloverUtils::OperateOf(XCfg::BuildingBtnType::BtnCancel));
    EXPECT_FALSE(Entities.OneLCityEntity(2));
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(widget));
}

} // namespace
} // namespace Q7::ScriptGame::City
