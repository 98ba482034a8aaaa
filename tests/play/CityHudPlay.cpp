#include "actors/actor/QELActor.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerHit.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "game/city/building/RCityDriftBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/city/sea/RCityShark.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIHudStormComingContainer.h"
#include "game/hud/UIHudWorkerContainer.h"
#include "game/hud/locator/LocatorKeepOut.h"
#include "game/hud/locator/LocatorTriggerMgr.h"
#include "game/hud/locator/UILocator.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/hud/tips/ResFloatTipsMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/widget/MenuClearance.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/UIMsgBoard.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Storms.h"
#include "script/camera/CameraMgr.h"
#include "script/tips/FloatTips.h"
#include "support/play/CityPlayTest.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/root/UICamera.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <ranges>

namespace test {
namespace {

using Q7::ScriptGame::LocatorDesc;
using Q7::ScriptGame::LocatorTriggerMgr;
using Q7::ScriptGame::PlayerAssetMgr;
using Q7::ScriptGame::RedPointMgr;
using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::CityGatherMgr;
using Q7::ScriptGame::City::RCityEntity;

constexpr int kFirstStorm = 20010001;

/// The HUD over a city at play: its bars and buttons, its badges and the arrows at the edge of the screen.
class CityHudPlay : public CityPlayTest
{
protected:
    /// `found` changes the new city before the player first sees it.
    void EnterNewCity(std::function<void(sandbox::City&)> found = {})
    {
        OnCityFounded = std::move(found);
        Boot();
        PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
        PlayUntil([] { return !CityGatherMgr::I().GetGatherGroupIds().empty(); }, 30);
        PlayFor(2);
    }

    static void Command(std::vector<std::string> words)
    {
        cspb::GMReq request;
        request.args = std::move(words);
        QEL::MessageMgr::Send(request);
    }

    static bool OnScreen(base::Vector3 world)
    {
        const base::Vector3 point = engine::Camera::Main()->WorldToScreenPoint(world);
        return point.z > 0 && point.x >= 0 && point.y >= 0 && point.x <= engine::Camera::Main()->PixelWidth() &&
               point.y <= engine::Camera::Main()->PixelHeight();
    }

    static base::Vector3 LookAt() { return Q7::ScriptCore::CameraMgr::I().GetLookAtPos(); }

    /// Only the flotsam calls for the player: no treasure, no castaway.
    static void OnlyTheFlotsam(sandbox::City& city)
    {
        const auto& types = city.Set<XCfg::CityUnitType>();
        std::erase_if(city.Spots, [&](const sandbox::Spot& spot) {
            return spot.UnitType == types.Treasure() || spot.UnitType == types.Refugee();
        });
    }

    /// Drags the sea until the point lies far off the screen in the direction `degrees` from its middle (0 is
    /// right, 90 up), as far from the middle as the screen is high, or `distance` pixels.
    void PanAway(base::Vector3 point, float degrees, std::optional<float> distance = {})
    {
        const base::Ref<engine::Camera> camera = engine::Camera::Main();
        const base::Vector2 middle(static_cast<float>(camera->PixelWidth()) / 2,
                                   static_cast<float>(camera->PixelHeight()) / 2);
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        const base::Vector2 wanted = middle + base::Vector2(std::cos(radians), std::sin(radians)) *
                                                  distance.value_or(static_cast<float>(camera->PixelHeight()));
        for (int drag = 0; drag < 16; ++drag) {
            const base::Vector2 left = wanted - ScreenOf(point);
            if (left.Magnitude() < 40) {
                break;
            }
            const base::Vector2 step = left.Magnitude() > 300 ? left.Normalized() * 300.F : left;
            Player.Thumb.Swipe(middle - step / 2, middle + step / 2, 10);
            PlayFor(0.7);
        }
    }

    /// Whether any point of the arrow lies over an element of the HUD.
    static bool ArrowCoversHud(const LocatorDesc& shown)
    {
        const base::Ref<engine::Camera> ui = QEL::UI::UICamera::Instance();
        const base::Ref<engine::Node> hud = WindowDriver::Find("UIHud", "windowRoot/Body");
        const auto corners = shown.Locator->Cursor->GetNode()->GetComponent<engine::RectTransform>()->WorldCorners();
        for (int i = 0; i <= 4; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const base::Vector3 along = base::Vector3::Lerp(corners[0], corners[3], static_cast<float>(i) / 4);
                const base::Vector3 up = corners[1] - corners[0];
                const base::Vector3 point = ui->WorldToScreenPoint(along + up * (static_cast<float>(j) / 4));
                for (const engine::PointerHit& hit :
                     engine::EventSystem::Current()->RaycastAll(base::Vector2(point.x, point.y))) {
                    if (hit.Target && hit.Target->IsChildOf(hud)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    /// Whether the rectangles of the two nodes share a part of the screen.
    static bool Overlap(const base::Ref<engine::Node>& one, const base::Ref<engine::Node>& other)
    {
        const auto a = one->GetComponent<engine::RectTransform>()->WorldCorners();
        const auto b = other->GetComponent<engine::RectTransform>()->WorldCorners();
        return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
    }

    static float GroundDistance(base::Vector3 a, base::Vector3 b)
    {
        return base::Vector2(a.x - b.x, a.z - b.z).Magnitude();
    }

    /// A part of the HUD that a player sees or taps.
    struct Control
    {
        base::Ref<engine::Node> Node;
        bool TakesTaps = false;
    };

    /// Everything that the HUD shows now where an edge arrow may stand, as it stands in the HUD's nodes: each part that
    /// takes taps, and each image and text that draws. A part that its template lets the arrows cover is left out.
    static std::vector<Control> ShownControls()
    {
        const base::Ref<engine::Node> hud = Q7::ScriptGame::HudMgr::I().Hud()->gameObject;
        const base::Rect reach = ScreenRectOf(WindowDriver::Find("UILocator", "Edges"));
        std::vector<Control> controls;
        const auto add = [&](const base::Ref<engine::Node>& node, bool takesTaps) {
            if (node->GetComponentInParent<Q7::ScriptGame::LocatorMayCover>() ||
                engine::CanvasGroup::CombinedAlpha(*node) <= 0 || !ScreenRectOf(node).Overlaps(reach)) {
                return;
            }
            const auto known = std::ranges::find(controls, node, &Control::Node);
            if (known == controls.end()) {
                controls.push_back({node, takesTaps});
            } else {
                known->TakesTaps = known->TakesTaps || takesTaps;
            }
        };
        for (const base::Ref<QEL::EventTriggerListener>& listener :
             hud->GetComponentsInChildren<QEL::EventTriggerListener>()) {
            add(listener->GetNode(), true);
        }
        for (const base::Ref<engine::Graphic>& graphic : hud->GetComponentsInChildren<engine::Graphic>()) {
            const auto text = graphic.As<engine::Text>();
            if (graphic->Enabled() && graphic->GetColor().a > 0 && (!text || !text->GetText().empty())) {
                add(graphic->GetNode(), false);
            }
        }
        return controls;
    }

    /// The corners of the arrow's image on the screen, turned as it points.
    static std::array<base::Vector2, 4> ArrowOnScreen(const LocatorDesc& shown)
    {
        const base::Ref<engine::Camera> ui = QEL::UI::UICamera::Instance();
        const auto corners = shown.Locator->Cursor->GetNode()->GetComponent<engine::RectTransform>()->WorldCorners();
        std::array<base::Vector2, 4> screen;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            screen.at(i) = ui->WorldToScreenPoint(corners.at(i)).XY();
        }
        return screen;
    }

    /// Whether the turned arrow and a rectangle of the screen share a part of it: two convex shapes meet unless the
    /// direction of one of their sides separates them.
    static bool Meets(const std::array<base::Vector2, 4>& arrow, const base::Rect& rect)
    {
        const std::array<base::Vector2, 4> box{rect.Min(), base::Vector2(rect.XMax(), rect.y), rect.Max(),
                                               base::Vector2(rect.x, rect.YMax())};
        const auto separates = [&](base::Vector2 axis) {
            const auto span = [&](const std::array<base::Vector2, 4>& points) {
                const auto [low, high] = std::ranges::minmax(points | std::views::transform([&](base::Vector2 point) {
                                                                 return base::Vector2::Dot(point, axis);
                                                             }));
                return std::pair(low, high);
            };
            const auto [arrowLow, arrowHigh] = span(arrow);
            const auto [boxLow, boxHigh] = span(box);
            return arrowHigh <= boxLow || boxHigh <= arrowLow;
        };
        return !separates({1, 0}) && !separates({0, 1}) && !separates(arrow[1] - arrow[0]) &&
               !separates(arrow[2] - arrow[1]);
    }

    static float DegreesOf(base::Vector2 direction)
    {
        return std::atan2(direction.y, direction.x) * 180 / std::numbers::pi_v<float>;
    }

    static base::Vector2 MiddleOfTheScreen()
    {
        const base::Ref<engine::Camera> camera = engine::Camera::Main();
        return {static_cast<float>(camera->PixelWidth()) / 2, static_cast<float>(camera->PixelHeight()) / 2};
    }

    /// The city's next morning brings the day's report over the HUD, which the player closes. A test of many ways
    /// plays long in the game's time, the more so where its waits play frames until other threads' loads are in: one
    /// run with every load thirty frames late, beside five other tests, met the morning midway.
    void CloseTheDaysReport()
    {
        const std::string report = Q7::ScriptGame::AutoUIPopMgr::I().CurrentName();
        if (!report.starts_with("UIWorkerSatisfyReport-")) {
            return;
        }
        Player.WaitFor(report);
        Player.Tap(report, "titleBg/CloseBtn");
        PlayUntil([&] { return !WindowDriver::IsShown(report); }, 10);
        PlayFor(1);
    }

    /// Points the arrow of the city's only flotsam at each control that the HUD shows, in turn: the arrow stands on
    /// the way there, over none of them, and each still takes its taps.
    void ArrowsTowardsTheHudStandClearOfIt(const std::string& shot)
    {
        PlayFor(1);
        const base::Vector3 flotsam =
            CityGatherMgr::I().GetGatherGroupRoot(CityGatherMgr::I().GetGatherGroupIds().front())->Position();
        const int cityPoint = XCfg::CursorUnitType::I().CityPoint();
        const base::Vector2 middle = MiddleOfTheScreen();

        // The arrows' layer opens with the first arrow asked for, which the flotsam in view asks for none: where its
        // loads come late, the city shows it when the test begins. So it is led off the screen first.
        LocatorDesc first;
        PanAway(flotsam, -90);
        PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, first) && first.Locator; }, 10);

        // The ways from the middle of the screen to the controls, a few degrees apart at least. Where the arrow's ray
        // reaches nothing on its way, no arrow shows; it must show towards the controls at the sides.
        const std::vector<Control> controls = ShownControls();
        std::vector<float> ways;
        std::vector<float> mustShow;
        for (const Control& control : controls) {
            ways.push_back(DegreesOf(ScreenCentreOf(control.Node) - middle));
            for (const char* side :
                 {"SharkBtn", "WorkerBg", "Alert", "StormNoRewardTime", "AlertStorm", "ZADTextEventCD"}) {
                if (control.Node->Name == side) {
                    mustShow.push_back(ways.back());
                }
            }
        }
        EXPECT_GE(mustShow.size(), 4U) << shot << ": the controls at the sides are among those shown";
        std::ranges::sort(ways);
        const auto [end, last] = std::ranges::unique(ways, [](float a, float b) { return b - a < 4; });
        ways.erase(end, last);

        for (const float degrees : ways) {
            // Out of the screen by a fifth of its height, so that the drags stay within the sea that the camera may
            // show.
            const base::Vector2 along(std::cos(degrees * std::numbers::pi_v<float> / 180),
                                      std::sin(degrees * std::numbers::pi_v<float> / 180));
            const float out =
                std::min(middle.x / std::max(std::abs(along.x), 1e-3F), middle.y / std::max(std::abs(along.y), 1e-3F));
            PanAway(flotsam, degrees, out + middle.y * 0.4F);
            LocatorDesc shown;
            PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown) && shown.Locator; }, 10);
            PlayFor(1);
            CloseTheDaysReport();
            const std::string way = shot + "-" + std::to_string(static_cast<int>(degrees));
            const bool mustShowHere =
                std::ranges::any_of(mustShow, [&](float side) { return std::abs(side - degrees) < 4; });
            const size_t groups = CityGatherMgr::I().GetGatherGroupIds().size();
            if (!shown.Locator->GetNode()->ActiveSelf()) {
                EXPECT_FALSE(mustShowHere) << way << ": an arrow shows; groups of flotsam: " << groups;
                continue;
            }
            Screenshot("hud-edge-arrow-towards-" + way);
            const base::Vector2 arrowAt = ScreenCentreOf(shown.Locator->GetNode());
            EXPECT_LT(std::abs(DegreesOf(arrowAt - middle) - degrees), 4.F)
                << way << ": the arrow points that way; the flotsam lies " << DegreesOf(ScreenOf(flotsam) - middle)
                << " at " << (ScreenOf(flotsam) - middle).Magnitude() << "; groups of flotsam: " << groups;

            const std::array<base::Vector2, 4> arrow = ArrowOnScreen(shown);
            for (const Control& control : ShownControls()) {
                EXPECT_FALSE(Meets(arrow, ScreenRectOf(control.Node))) << way << ": over " << control.Node->Path();
                if (control.TakesTaps) {
                    const base::Ref<engine::Node> hit = Player.HitAt(ScreenCentreOf(control.Node));
                    EXPECT_TRUE(hit && (hit->IsChildOf(control.Node) || control.Node->IsChildOf(hit)))
                        << way << ": a tap on " << control.Node->Path() << " lands on "
                        << (hit ? hit->Path() : "nothing");
                }
            }
        }
    }
};

TEST_F(CityHudPlay, TheBottomBarSaysTheFirstThreeCommentsAndATapOnThemOpensTheBoard)
{
    EnterNewCity([](sandbox::City& city) {
        const std::vector<int> kinds = {1, 2, 3, 4};
        for (std::size_t index = 0; index < kinds.size(); ++index) {
            city.Feelings.Comments.push_back(
                {.At = city.Now(), .Kind = kinds[index], .Author = city.Workers.at(index)});
        }
        city.Feelings.HasUnreadComments = true;
    });
    PlayUntil([&] { return !Player.Text("UIHud", "ChatContent").empty(); }, 10);
    const std::string said = Player.Text("UIHud", "ChatContent");
    EXPECT_EQ(std::ranges::count(said, '\n'), 3);
    EXPECT_NE(said.find(QEL::LocalizationMgr::Get("LC_COMMENT_FED")), std::string::npos);
    EXPECT_NE(said.find(QEL::LocalizationMgr::Get("LC_COMMENT_RESTED")), std::string::npos);
    EXPECT_EQ(said.find(QEL::LocalizationMgr::Get("LC_COMMENT_HOMELESS")), std::string::npos);
    Screenshot("hud-comments");

    Player.Tap("UIHud", "ChatContent");
    Player.WaitFor("UIMsgBoard");
    PlayFor(0.6);
    Screenshot("hud-comments-board");
}

TEST_F(CityHudPlay, TheBoardOpensOnThePageOfWhereItWasOpenedFromEachTimeItIsOpened)
{
    // Unread comments, and the two favours of a new city, for which the mailbox's bubble stands.
    EnterNewCity([](sandbox::City& city) {
        for (std::size_t index = 0; index < 3; ++index) {
            city.Feelings.Comments.push_back(
                {.At = city.Now(), .Kind = static_cast<int>(index) + 1, .Author = city.Workers.at(index)});
        }
        city.Feelings.HasUnreadComments = true;
    });
    using Q7::ScriptGame::MsgBoard::MsgBoardMgr;
    const auto board = [] { return QEL::UI::WndMgr::Get<Q7::ScriptGame::UIMsgBoard>(); };
    const auto expectPage = [&](int tab, const std::string& shot) {
        Player.WaitFor("UIMsgBoard");
        PlayFor(0.6);
        Screenshot(shot);
        EXPECT_EQ(board()->GetCurTabIndex(), tab) << shot;
        EXPECT_EQ(Player.IsVisible("UIMsgBoard", "MsgPage"), tab == 0) << shot;
        EXPECT_EQ(Player.IsVisible("UIMsgBoard", "DelegationPage"), tab == 1) << shot;
        Player.Tap("UIMsgBoard", "titleBg/CloseBtn");
        PlayUntil([&] { return !Player.IsShown("UIMsgBoard"); }, 10);
    };
    PlayUntil([&] { return !Player.Text("UIHud", "ChatContent").empty(); }, 10);
    Player.Tap("UIHud", "ChatContent");
    expectPage(0, "board-notes-from-the-bar");

    PlayUntil([] { return UnifyWidgetMgr::I().GetBubbleGameObject(MsgBoardMgr::I().BubbleId()) != nullptr; }, 20);
    Player.Tap(UnifyWidgetMgr::I().GetBubbleGameObject(MsgBoardMgr::I().BubbleId())->Find("Root/Bg"));
    expectPage(1, "board-favours-from-the-bubble");

    Player.Tap("UIHud", "ChatContent");
    expectPage(0, "board-notes-again");
}

TEST_F(CityHudPlay, ThreeLongSayingsInTheBottomBarLeaveTheQuestAboveThemFree)
{
    EnterNewCity([](sandbox::City& city) {
        for (std::size_t index = 0; index < 3; ++index) {
            city.Feelings.Comments.push_back(
                {.At = city.Now(), .Kind = index == 1 ? 4 : 1, .Author = city.Workers.at(index)});
        }
        city.Feelings.HasUnreadComments = true;
    });
    PlayUntil([&] { return !Player.Text("UIHud", "ChatContent").empty(); }, 10);
    PlayFor(0.3);
    Screenshot("hud-comments-long");
    // The plate under the sayings fits all their lines, and its top stays below the quest.
    const base::Ref<engine::Node> chat = WindowDriver::Find("UIHud", "ChatContent");
    const float height = chat->GetComponent<QEL::UI::QELText>()->PreferredHeight() * chat->LossyScale().y;
    const auto said = chat->GetComponent<engine::RectTransform>()->WorldCorners();
    const auto plate = WindowDriver::Find("UIHud", "ChatBg")->GetComponent<engine::RectTransform>()->WorldCorners();
    EXPECT_LE(plate[0].y, said[0].y);
    EXPECT_GE(plate[1].y, said[0].y + height);
    const auto quest = WindowDriver::Find("UIHud", "QuestBg")->GetComponent<engine::RectTransform>()->WorldCorners();
    EXPECT_LT(plate[1].y, quest[0].y);
}

/// Whether a bubble takes taps: one of its nodes listens for them.
bool TakesTaps(const engine::Node& bubble)
{
    return std::ranges::any_of(bubble.GetComponentsInChildren<QEL::EventTriggerListener>(),
                               [](const auto& listener) { return listener->Enabled(); });
}

TEST_F(CityHudPlay, BubblesThatTheCityBringsUnderTheHudsBandsGiveWayAndComeBackBelowThem)
{
    EnterNewCity();
    const base::Ref<engine::Node> canvas = UnifyWidgetMgr::I().Driver()->UIRoot()->GoMiddle;
    // The top band, the quest and the bottom bar.
    const auto bands = [] {
        std::vector<base::Rect> areas;
        for (const char* band : {"windowRoot/Body/TopBg", "windowRoot/Body/QuestNode", "windowRoot/Body/BottomNode"}) {
            areas.push_back(*Q7::ScriptGame::MenuClearance::ScreenRectOf(*WindowDriver::Find("UIHud", band)));
        }
        return areas;
    };
    const auto isShown = [](const engine::Node& bubble) {
        const base::Ref<engine::CanvasGroup> group = bubble.GetComponent<engine::CanvasGroup>();
        return !group || group->Alpha() > 0;
    };
    // The bubbles on the canvas, by whether they meet a band.
    const auto bubbles = [&](bool inTheBand) {
        std::vector<base::Ref<engine::Node>> found;
        for (const base::Ptr<engine::Node>& child : canvas->Children()) {
            const base::Ref<engine::Node> root = child->ActiveSelf() ? child->Find("Root") : nullptr;
            const auto extent = root ? Q7::ScriptGame::MenuClearance::ScreenRectOf(*root) : std::nullopt;
            const auto meets = [&](const base::Rect& band) { return extent->Overlaps(band); };
            if (extent && std::ranges::any_of(bands(), meets) == inTheBand) {
                found.emplace_back(child);
            }
        }
        return found;
    };
    // Those that take taps and stand right below a band, as one moved off it stands.
    const auto belowABand = [&] {
        int count = 0;
        for (const base::Ref<engine::Node>& bubble : bubbles(false)) {
            const base::Rect extent = *Q7::ScriptGame::MenuClearance::ScreenRectOf(*bubble->Find("Root"));
            const auto against = [&](const base::Rect& band) {
                return extent.XMax() > band.x && extent.x < band.XMax() && std::abs(extent.YMax() - band.y) < 6;
            };
            count += TakesTaps(*bubble) && std::ranges::any_of(bands(), against) ? 1 : 0;
        }
        return count;
    };
    ASSERT_FALSE(bubbles(false).empty());

    // The sea is dragged down until the hall's bubbles stand under the resources.
    const int before = belowABand();
    for (int drag = 0; drag < 3; ++drag) {
        Player.Thumb.Swipe({220, 480}, {220, 600}, 10);
        PlayFor(1);
    }
    PlayFor(0.5);
    Screenshot("hud-bubbles-under-the-band");
    // Those that take taps stand below the band, in sight; any other gives way.
    ASSERT_GT(belowABand(), before);
    for (const base::Ref<engine::Node>& bubble : bubbles(true)) {
        EXPECT_FALSE(TakesTaps(*bubble)) << bubble->Name;
        EXPECT_FALSE(isShown(*bubble)) << bubble->Name;
    }
    // Dragged back, they show again.
    for (int drag = 0; drag < 3; ++drag) {
        Player.Thumb.Swipe({220, 600}, {220, 480}, 10);
        PlayFor(1);
    }
    PlayFor(0.5);
    for (const base::Ref<engine::Node>& bubble : bubbles(false)) {
        EXPECT_TRUE(isShown(*bubble)) << bubble->Name;
    }
}

// A bubble that takes taps, as the drifting hut's way into fishing, stands clear of the HUD where its place over the
// town lies under it, below the top band or beside the residents' panel or a button at the side, and a tap on it
// still leads on.
TEST_F(CityHudPlay, ABubbleThatTakesTapsStandsClearOfTheHudAndATapOnItStillLeadsOn)
{
    EnterNewCity();
    base::Ptr<RCityEntity> hut;
    for (const base::Ptr<RCityEntity>& entity : CityEntityMgr::I().GetRCityEntities()) {
        if (entity->ClassName() == "RCityDriftBuilding") {
            hut = entity;
        }
    }
    ASSERT_TRUE(hut);
    PlayUntil([&] { return hut->L && UnifyWidgetMgr::I().GetBubbleGameObject(hut->L->BubbleId()); }, 30);
    const base::Ref<engine::Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(hut->L->BubbleId());
    const auto extentOf = [&] { return *Q7::ScriptGame::MenuClearance::ScreenRectOf(*bubble->Find("Root")); };
    const base::Ref<engine::Camera> camera = engine::Camera::Main();
    const base::Vector2 middle(static_cast<float>(camera->PixelWidth()) / 2,
                               static_cast<float>(camera->PixelHeight()) / 2);
    const auto anchorOf = [&] {
        return ScreenOf(hut->Actor->position() + Q7::ScriptGame::City::RCityDriftBuilding::BubbleOffset);
    };
    // Drags the town in strokes until the point stands at the target.
    const auto drag = [&](const std::function<base::Vector2()>& point, base::Vector2 target) {
        for (int stroke = 0; stroke < 12 && (point() - target).Magnitude() >= 6; ++stroke) {
            const base::Vector2 way = target - point();
            const base::Vector2 step = way.Magnitude() > 200 ? way.Normalized() * 200.F : way;
            Player.Thumb.Swipe(middle - step / 2, middle + step / 2, 10);
            PlayFor(0.7);
        }
        PlayFor(0.5);
    };
    // Where the bubble would stand without the HUD: its place over the town, lifted as its template lifts it, which
    // the middle of the screen shows.
    drag(anchorOf, middle);
    const base::Vector2 lift = extentOf().Center() - anchorOf();
    const auto placeOf = [&] { return anchorOf() + lift; };
    struct Under
    {
        const char* Name;
        const char* Path;
    };
    PlayUntil([&] { return Player.IsVisible("UIHud", "LeftBtns/SharkBtn"); }, 10);
    for (const Under& under : {Under{"top-band", "windowRoot/Body/TopBg"}, Under{"residents", "WorkerBg"},
                               Under{"shark-button", "LeftBtns/SharkBtn"}}) {
        SCOPED_TRACE(under.Name);
        const base::Rect covering =
            *Q7::ScriptGame::MenuClearance::ScreenRectOf(*WindowDriver::Find("UIHud", under.Path));
        const base::Vector2 target(std::min(std::max(covering.x, 0.F) + 90, covering.Center().x), covering.Center().y);
        drag(placeOf, target);
        ASSERT_TRUE(covering.Contains(placeOf())) << "the town was not dragged far enough";
        Screenshot(base::Concat("tappable-bubble-under-the-", under.Name));
        const base::Rect extent = extentOf();
        EXPECT_FALSE(extent.Overlaps(covering));
        EXPECT_TRUE(extent.x >= 0 && extent.y >= 0 && extent.XMax() <= static_cast<float>(camera->PixelWidth()) &&
                    extent.YMax() <= static_cast<float>(camera->PixelHeight()))
            << "it stays on the screen";
        EXPECT_GT(engine::CanvasGroup::CombinedAlpha(*bubble), 0);
        const std::vector<engine::PointerHit> hits = engine::EventSystem::Current()->RaycastAll(extent.Center());
        bool reached = false;
        for (base::Ref<engine::Node> hit = hits.empty() ? nullptr : hits.front().Target; hit && !reached;
             hit = hit->Parent()) {
            reached = hit == bubble;
        }
        EXPECT_TRUE(reached) << "a tap on the bubble reaches it";
    }
    // Clear of the HUD again, a tap on it leads into the fishing game.
    drag(placeOf, middle);
    Screenshot("tappable-bubble-back-in-the-middle");
    Player.Thumb.Tap(extentOf().Center());
    PlayUntil([] { return WindowDriver::IsShown("UIFishingGame"); }, 30);
}

TEST_F(CityHudPlay, TheSharkButtonTakesTheCameraToTheShark)
{
    EnterNewCity();
    const auto sharks = CityEntityMgr::I().AllRCityEntity(XCfg::CityUnitType::I().Shark());
    ASSERT_EQ(sharks.size(), 1U);
    PlayUntil([&] { return Player.IsVisible("UIHud", "LeftBtns/SharkBtn"); }, 10);
    EXPECT_GT(GroundDistance(LookAt(), sharks.front()->Actor->position()), 5.F);

    // The shark swims on; the camera goes where it was at the tap.
    const base::Vector3 tapped = sharks.front()->Actor->position();
    Player.Tap("UIHud", "LeftBtns/SharkBtn");
    PlayUntil([&] { return GroundDistance(LookAt(), tapped) < 1.F; }, 2);
    // Seen as the camera comes: two seconds later the shark, which swims on at some five units a second, may stand at
    // the edge of the view or past it, while the camera stays where it went.
    EXPECT_TRUE(OnScreen(sharks.front()->Actor->position()));
    Screenshot("hud-shark-found");
    PlayFor(1);
    EXPECT_LT(GroundDistance(LookAt(), tapped), 1.F);
}

TEST_F(CityHudPlay, TheCycloneWarningShowsOnlyOnceACycloneComesAndThenFollowsTheTopBand)
{
    using Q7::ScriptGame::HudMgr;
    using QEL::UI::ScreenArea;
    EnterNewCity();
    const base::Ptr<Q7::ScriptGame::UIHud>& hud = HudMgr::I().Hud();
    ASSERT_TRUE(hud && hud->StormComing()) << "the first city's HUD carries the cyclone's warning";
    const auto& warning = hud->StormComing();
    HudMgr::I().SetHudState(ScreenArea::Top);
    HudMgr::I().SetHudState(ScreenArea::None);
    EXPECT_FALSE(warning->IsActive()) << "no cyclone, no warning";

    HudMgr::I().ShowHudStormCyclone(1);
    PlayFor(0.5);
    EXPECT_TRUE(warning->IsActive());
    EXPECT_EQ(warning->V->ZADTextEventName->GetText(), QEL::LocalizationMgr::GetText("LC_MENU_hud_weather_01"));
    HudMgr::I().SetHudState(ScreenArea::Top);
    EXPECT_FALSE(warning->IsActive());
    HudMgr::I().SetHudState(ScreenArea::None);
    EXPECT_TRUE(warning->IsActive());

    // Hidden, it comes back with the next change that leaves the top band free.
    HudMgr::I().HideHudStormCyclone();
    EXPECT_FALSE(warning->IsActive());
    HudMgr::I().SetHudState(ScreenArea::Bottom);
    EXPECT_TRUE(warning->IsActive());
    HudMgr::I().SetHudState(ScreenArea::None);
}

TEST_F(CityHudPlay, WithoutASharkThereIsNoSharkButton)
{
    EnterNewCity([](sandbox::City& city) {
        const int shark = city.Set<XCfg::CityUnitType>().Shark();
        std::erase_if(city.Spots, [&](const sandbox::Spot& spot) { return spot.UnitType == shark; });
    });
    EXPECT_TRUE(CityEntityMgr::I().AllRCityEntity(XCfg::CityUnitType::I().Shark()).empty());
    EXPECT_TRUE(Player.IsShown("UIHud"));
    EXPECT_FALSE(Player.IsVisible("UIHud", "LeftBtns/SharkBtn"));
}

TEST_F(CityHudPlay, ABuildingThatBecomesAffordableRaisesTheBuildBadge)
{
    // Too little wood for a warehouse at first.
    EnterNewCity([](sandbox::City& city) { city.Assets[XCfg::RssIDType::RssIDWood] = 60; });
    const std::string warehouse = base::Concat(Q7::ScriptGame::RedPointNodeNameDef::CreateBuindingTag_Economics, "/",
                                               std::to_string(XCfg::BuildingIDType::Warehouse));
    RedPointMgr& dots = RedPointMgr::I();
    PlayFor(1);
    EXPECT_EQ(dots.GetValue(warehouse), 0);
    const int before = dots.GetValue(Q7::ScriptGame::RedPointNodeNameDef::HudBuilding);
    EXPECT_GT(before, 0);

    Command({"addasset", std::to_string(XCfg::RssIDType::RssIDWood), "100"});
    PlayUntil([&] { return dots.GetValue(warehouse) == 1; }, 10);
    PlayUntil([&] { return dots.GetValue(Q7::ScriptGame::RedPointNodeNameDef::HudBuilding) == before + 1; }, 10);

    // Spending it again takes no badge away: what could be built once stays announced.
    Command({"addasset", std::to_string(XCfg::RssIDType::RssIDWood), "-100"});
    PlayFor(1);
    EXPECT_EQ(dots.GetValue(warehouse), 1);
}

TEST_F(CityHudPlay, PanningAwayFromTheFlotsamShowsAnArrowThatLeadsBack)
{
    EnterNewCity(OnlyTheFlotsam);
    LocatorTriggerMgr& arrows = LocatorTriggerMgr::I();
    const int cityPoint = XCfg::CursorUnitType::I().CityPoint();

    // Drag the sea far up, so that the city and the flotsam slide out of view below.
    for (int drag = 0; drag < 4; ++drag) {
        Player.Thumb.Swipe(base::Vector2(220, 300), base::Vector2(220, 900), 10);
        PlayFor(0.5);
    }
    LocatorDesc shown;
    PlayUntil([&] { return arrows.GetLocatorDesc(cityPoint, shown) && shown.Locator->GetNode()->ActiveSelf(); }, 10);
    EXPECT_EQ(shown.UnitType, XCfg::CityUnitType::I().Gather());
    const base::Ref<engine::Node> target = shown.Locator->Target();
    ASSERT_TRUE(target);
    EXPECT_FALSE(OnScreen(target->Position()));
    Screenshot("hud-edge-arrow");

    Player.Tap(shown.Locator->Cursor->GetNode());
    PlayUntil([&] { return GroundDistance(LookAt(), target->Position()) < 3.F; }, 10);
    PlayFor(1);
    EXPECT_TRUE(OnScreen(target->Position()));
    // Once its target is in view, the arrow hides.
    EXPECT_FALSE(shown.Locator->GetNode()->ActiveSelf());
    Screenshot("hud-edge-arrow-back");
}

TEST_F(CityHudPlay, ACityNudgedEveryQuarterMinuteWhileItsWorkersChangeKeepsTheTablesThatItsViewReads)
{
    // The tables drop what lies unread for ten seconds, and report a table dropped more than ten times less than
    // twenty seconds apart. Every move of the camera refreshes the arrows and names the buildings, and every change of
    // a worker recounts the HUD's homeless: what they read must stay with them, not be loaded again each time.
    EnterNewCity(OnlyTheFlotsam);
    for (int drag = 0; drag < 4; ++drag) {
        Player.Thumb.Swipe(base::Vector2(220, 300), base::Vector2(220, 900), 10);
        PlayFor(0.5);
    }
    LocatorDesc shown;
    const int cityPoint = XCfg::CursorUnitType::I().CityPoint();
    PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown) && shown.Locator; }, 10);
    ASSERT_EQ(shown.UnitType, XCfg::CityUnitType::I().Gather());

    for (int nudge = 0; nudge < 14; ++nudge) {
        const float side = nudge % 2 == 0 ? 1.F : -1.F;
        Player.Thumb.Swipe(base::Vector2(220, 600), base::Vector2(220 + 60 * side, 600), 6);
        OnCity([](sandbox::City& city) {
            sandbox::wire::SendAdded(city, {sandbox::wire::Unit(city, city.Workers.front())});
        });
        PlayFor(15);
    }
    // The arrow still points at the flotsam, so each refresh went as far as the gathering's places.
    ASSERT_TRUE(LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown));
    EXPECT_EQ(shown.UnitType, XCfg::CityUnitType::I().Gather());
}

TEST_F(CityHudPlay, AnEdgeArrowStandsBesideTheButtonsAtTheSidesOfTheScreenNotOnThem)
{
    // One group of flotsam, and nothing else that calls for the player.
    EnterNewCity([](sandbox::City& city) {
        OnlyTheFlotsam(city);
        city.Groups.resize(1);
    });
    ASSERT_TRUE(Player.IsVisible("UIHud", "LeftBtns/SharkBtn"));
    const std::vector<int64_t> groups = CityGatherMgr::I().GetGatherGroupIds();
    ASSERT_EQ(groups.size(), 1U);
    const base::Vector3 flotsam = CityGatherMgr::I().GetGatherGroupRoot(groups.front())->Position();
    const int cityPoint = XCfg::CursorUnitType::I().CityPoint();
    // Up and to the left, the ray from the middle of the screen meets the column of the workers and the shark; to the
    // right and up, the side where the alerts stand; straight down, nothing of the HUD.
    for (const float degrees : {155.F, 165.F, 20.F, 270.F}) {
        PanAway(flotsam, degrees);
        LocatorDesc shown;
        PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown) && shown.Locator; }, 10);
        PlayUntil([&] { return shown.Locator->GetNode()->ActiveSelf(); }, 10);
        PlayFor(0.5);
        Screenshot("hud-edge-arrow-" + std::to_string(static_cast<int>(degrees)));
        EXPECT_TRUE(shown.Locator->GetNode()->ActiveSelf()) << degrees;
        EXPECT_FALSE(ArrowCoversHud(shown)) << degrees;
    }
}

TEST_F(CityHudPlay, AnEdgeArrowWhereTheSharkButtonComesStepsAsideAndLeavesTheButtonItsTap)
{
    // No shark yet, so the HUD has never shown its button.
    sandbox::Spot shark;
    EnterNewCity([&](sandbox::City& city) {
        OnlyTheFlotsam(city);
        city.Groups.resize(1);
        const auto found =
            std::ranges::find(city.Spots, city.Set<XCfg::CityUnitType>().Shark(), &sandbox::Spot::UnitType);
        shark = *found;
        city.Spots.erase(found);
    });
    const base::Ref<engine::Node> button = Player.Find("UIHud", "LeftBtns/SharkBtn");
    ASSERT_FALSE(Player.IsVisible("UIHud", "LeftBtns/SharkBtn"));

    // The arrow of the flotsam stands at the left edge, where the button comes: at the top of the column on the left.
    const base::Rect column = ScreenRectOf(Player.Find("UIHud", "LeftBtns"));
    const base::Vector2 buttonAt(column.XMin() + column.width / 2, column.YMax() - column.width / 2);
    const base::Vector3 flotsam =
        CityGatherMgr::I().GetGatherGroupRoot(CityGatherMgr::I().GetGatherGroupIds().front())->Position();
    const base::Ref<engine::Camera> camera = engine::Camera::Main();
    const base::Vector2 middle(static_cast<float>(camera->PixelWidth()) / 2,
                               static_cast<float>(camera->PixelHeight()) / 2);
    const base::Vector2 towards = buttonAt - middle;
    PanAway(flotsam, std::atan2(towards.y, towards.x) * 180 / std::numbers::pi_v<float>);
    LocatorDesc shown;
    const int cityPoint = XCfg::CursorUnitType::I().CityPoint();
    PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown) && shown.Locator; }, 10);
    PlayUntil([&] { return shown.Locator->GetNode()->ActiveSelf(); }, 10);
    PlayFor(1);
    ASSERT_TRUE(shown.Locator->GetNode()->ActiveSelf());
    Screenshot("hud-edge-arrow-before-the-shark");

    // A shark comes: its button shows where the arrow stood, and the arrow makes way for it.
    OnCity([&](sandbox::City& city) {
        city.Spots.push_back(shark);
        sandbox::wire::SendAdded(city, {sandbox::wire::Unit(city, shark)});
    });
    PlayUntil([&] { return Player.IsVisible("UIHud", "LeftBtns/SharkBtn"); }, 10);
    PlayFor(1.5);
    Screenshot("hud-edge-arrow-beside-the-shark");
    EXPECT_TRUE(shown.Locator->GetNode()->ActiveSelf());
    EXPECT_FALSE(ArrowCoversHud(shown));
    const base::Ref<engine::Node> hit = Player.HitAt(ScreenCentreOf(button));
    EXPECT_TRUE(hit && hit->IsChildOf(button)) << (hit ? hit->Name : "nothing");
}

TEST_F(CityHudPlay, AnEdgeArrowPlacedWhileTheScheduleTipShowsStandsAtTheEdgeNotInTheMiddle)
{
    EnterNewCity([](sandbox::City& city) {
        OnlyTheFlotsam(city);
        city.Groups.resize(1);
    });
    const base::Vector3 flotsam =
        CityGatherMgr::I().GetGatherGroupRoot(CityGatherMgr::I().GetGatherGroupIds().front())->Position();
    const int cityPoint = XCfg::CursorUnitType::I().CityPoint();
    PanAway(flotsam, 150);
    LocatorDesc shown;
    PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown) && shown.Locator; }, 10);
    PlayUntil([&] { return shown.Locator->GetNode()->ActiveSelf(); }, 10);

    // The tip of a schedule change stands at the left for a few seconds, reaching towards the middle of the screen.
    const base::Ptr<Q7::ScriptGame::UIHud>& hud = Q7::ScriptGame::HudMgr::I().Hud();
    const auto panel =
        hud->ContainerData<Q7::ScriptGame::UIHudWorkerContainer>().Ctrl.As<Q7::ScriptGame::UIHudWorkerContainer>();
    ASSERT_TRUE(panel);
    panel->OpenSchedulerTips(XCfg::WorkerSchedule::I().FindOne([](const auto&) { return true; })->State);
    ASSERT_TRUE(Player.IsVisible("UIHud", "SchedulerSwitch"));
    // A small drag turns the arrow, so that it is placed again while the tip shows.
    const base::Vector2 middle = ScreenOf(LookAt());
    Player.Thumb.Swipe(middle, middle + base::Vector2(40, 0), 5);
    PlayFor(0.5);
    ASSERT_TRUE(Player.IsVisible("UIHud", "SchedulerSwitch"));
    ASSERT_TRUE(shown.Locator->GetNode()->ActiveSelf());
    Screenshot("hud-edge-arrow-schedule-tip");
    EXPECT_FALSE(Overlap(WindowDriver::Find("UIHud", "SchedulerSwitch"), WindowDriver::Find("UIHud", "SharkBtn")))
        << "the tip leaves the shark's button free";

    const base::Ref<engine::Camera> ui = QEL::UI::UICamera::Instance();
    const base::Vector3 arrow = ui->WorldToScreenPoint(shown.Locator->GetNode()->Position());
    const base::Vector2 centre(static_cast<float>(ui->PixelWidth()) / 2, static_cast<float>(ui->PixelHeight()) / 2);
    EXPECT_GT((base::Vector2(arrow.x, arrow.y) - centre).Magnitude(), static_cast<float>(ui->PixelWidth()) / 4);
}

TEST_F(CityHudPlay, AnEdgeArrowTowardsAnyControlOfTheHudStandsClearOfEveryOneAndEachKeepsItsTap)
{
    // One group of flotsam, and nothing else that calls for the player; the cyclone's warning with its countdown.
    EnterNewCity([](sandbox::City& city) {
        OnlyTheFlotsam(city);
        city.Groups.resize(1);
    });
    Q7::ScriptGame::HudMgr::I().ShowHudStormCyclone(1);
    // The storm's alert in each of its forms: its reward waiting, its countdown to the storm, the storm raging. The
    // storm's own clock would end its countdown ten minutes on, within a pass that a busy machine makes long in the
    // game's time, so each form lasts a day here.
    constexpr int64_t kDay = 86'400'000;
    OnCity([](sandbox::City& city) {
        sandbox::storms::Begin(city, kFirstStorm);
        city.Storm.PrepareEndsAt = city.Now() + kDay;
        city.Storm.EndsAt = city.Storm.PrepareEndsAt + kDay;
        sandbox::storms::SendOnline(city);
    });
    PlayUntil([&] { return Player.IsVisible("UIHud", "StormReward/Alert"); }, 10);
    ArrowsTowardsTheHudStandClearOfIt("reward");
    OnCity([](sandbox::City& city) {
        city.Storm.IsPrepareRewardDrawn = true;
        sandbox::storms::SendOnline(city);
    });
    PlayUntil([&] { return Player.IsVisible("UIHud", "StormNoReward/StormNoRewardTime"); }, 10);
    ArrowsTowardsTheHudStandClearOfIt("countdown");
    OnCity([](sandbox::City& city) { sandbox::storms::SkipToStorm(city); });
    PlayUntil([&] { return Player.IsVisible("UIHud", "Storm/AlertStorm"); }, 10);
    ArrowsTowardsTheHudStandClearOfIt("storm");

    // A tap on the raging storm's countdown, with the arrow pointing its way, opens the storm's window and leaves the
    // camera where it is.
    const base::Ref<engine::Node> countdown = Player.Find("UIHud", "Storm/AlertStorm/StormEventTime");
    const base::Vector3 flotsam =
        CityGatherMgr::I().GetGatherGroupRoot(CityGatherMgr::I().GetGatherGroupIds().front())->Position();
    PanAway(flotsam, DegreesOf(ScreenCentreOf(countdown) - MiddleOfTheScreen()), 500);
    LocatorDesc shown;
    PlayUntil([&] { return LocatorTriggerMgr::I().GetLocatorDesc(XCfg::CursorUnitType::I().CityPoint(), shown); }, 10);
    PlayUntil([&] { return shown.Locator && shown.Locator->GetNode()->ActiveSelf(); }, 10);
    PlayFor(1);
    Screenshot("hud-edge-arrow-towards-the-storms-countdown");
    const base::Vector3 lookAt = LookAt();
    Player.Thumb.Tap(ScreenCentreOf(countdown));
    PlayFor(1);
    EXPECT_TRUE(Player.IsShown("UIStormGameEntrance"));
    EXPECT_LT(GroundDistance(LookAt(), lookAt), 0.5F);
}

// What stands over the HUD for a moment while the player plays, a floating tip, a resource's rising text, icons that
// fly to their counters, takes no tap from the HUD: each control that the HUD shows, the storm's alert in its storm
// form among them, still takes its own.
TEST_F(CityHudPlay, WhatFloatsOverTheHudLeavesEveryControlThatItShowsItsTap)
{
    EnterNewCity();
    Q7::ScriptGame::HudMgr::I().ShowHudStormCyclone(1);
    OnCity([](sandbox::City& city) {
        sandbox::storms::Begin(city, kFirstStorm);
        city.Storm.IsPrepareRewardDrawn = true;
        sandbox::storms::SkipToStorm(city);
    });
    PlayUntil([&] { return Player.IsVisible("UIHud", "Storm/AlertStorm"); }, 10);
    PlayFor(1);
    struct Overlay
    {
        const char* Name;
        std::function<void()> Show;
        std::function<bool()> IsOn;
    };
    const std::vector<Overlay> overlays{
        {"a floating tip", [] { Q7::ScriptCore::FloatTips::I().FloatMsg("The storehouse is full"); },
         [] { return WindowDriver::IsShown("UIFloatTips"); }},
        {"a resource's rising text",
         [&] {
             for (const Control& control : ShownControls()) {
                 const base::Vector2 at = ScreenCentreOf(control.Node);
                 Q7::ScriptGame::ResFloatTipsMgr::I().ShowResFloatTipsByScreenPos(base::Vector3(at.x, at.y, 0), "+30");
             }
         },
         [] { return WindowDriver::IsShown("UIResFloatTipsWnd"); }},
        {"icons flying to their counters",
         [&] {
             for (const Control& control : ShownControls()) {
                 const base::Vector2 at = ScreenCentreOf(control.Node);
                 Q7::ScriptGame::FlyIcon::FlyIconMgr::I().ShowFromUI(XCfg::RssIDType::RssIDWood, 30,
                                                                     base::Vector3(at.x, at.y, 0));
             }
         },
         [] {
             return std::ranges::any_of(Q7::ScriptGame::FlyIcon::FlyIconMgr::I().FlyIcons(),
                                        [](const auto& icon) { return icon->IsPlaying; });
         }},
    };
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.Name);
        overlay.Show();
        PlayFor(0.3);
        EXPECT_TRUE(overlay.IsOn());
        Screenshot(std::string("hud-under-") + std::to_string(&overlay - overlays.data()));
        int taking = 0;
        bool alert = false;
        for (const Control& control : ShownControls()) {
            if (!control.TakesTaps) {
                continue;
            }
            ++taking;
            alert = alert || control.Node->Name == "AlertStorm";
            const base::Ref<engine::Node> hit = Player.HitAt(ScreenCentreOf(control.Node));
            EXPECT_TRUE(hit && (hit->IsChildOf(control.Node) || control.Node->IsChildOf(hit)))
                << "a tap on " << control.Node->Path() << " lands on " << (hit ? hit->Path() : "nothing");
        }
        EXPECT_GE(taking, 6);
        EXPECT_TRUE(alert);
        PlayFor(5);
    }
}

TEST_F(CityHudPlay, AnEdgeArrowOverTheSharksBubbleGivesWayToItUntilTheSharkSwimsOn)
{
    EnterNewCity([](sandbox::City& city) {
        OnlyTheFlotsam(city);
        city.Groups.resize(1);
    });
    const auto shark = CityEntityMgr::I()
                           .AllRCityEntity(XCfg::CityUnitType::I().Shark())
                           .front()
                           .As<Q7::ScriptGame::City::RCityShark>();
    ASSERT_TRUE(shark);
    const base::Vector3 flotsam =
        CityGatherMgr::I().GetGatherGroupRoot(CityGatherMgr::I().GetGatherGroupIds().front())->Position();
    const int cityPoint = XCfg::CursorUnitType::I().CityPoint();
    const base::Vector2 middle = MiddleOfTheScreen();
    const auto bubbleOnScreen = [&] {
        const base::Ref<engine::Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(shark->BubbleId());
        return bubble ? ScreenRectOf(bubble->Find("Root")) : base::Rect();
    };

    // The shark far enough from the flotsam that the flotsam stays out of view while its bubble stands at the edge,
    // and the camera over the shark.
    PlayUntil([&] { return GroundDistance(shark->Actor->position(), flotsam) > 35; }, 120);
    Player.Tap("UIHud", "LeftBtns/SharkBtn");
    PlayFor(2);
    // The sea follows the shark until its bubble swims under the flotsam's arrow.
    LocatorDesc shown;
    const auto arrowShows = [&] {
        return LocatorTriggerMgr::I().GetLocatorDesc(cityPoint, shown) && shown.Locator &&
               shown.Locator->GetNode()->ActiveSelf();
    };
    bool met = false;
    for (int chase = 0; chase < 100 && !met; ++chase) {
        const base::Rect bubble = bubbleOnScreen();
        met = arrowShows() && Meets(ArrowOnScreen(shown), bubble);
        if (!met) {
            const base::Vector2 wanted = arrowShows()
                                             ? ScreenCentreOf(shown.Locator->GetNode())
                                             : middle + (ScreenOf(flotsam) - bubble.Center()).Normalized() * 150.F;
            const base::Vector2 left = wanted - bubble.Center();
            const base::Vector2 step = left.Magnitude() > 120 ? left.Normalized() * 120.F : left;
            Player.Thumb.Swipe(middle - step / 2, middle + step / 2, 6);
            PlayFor(0.1);
        }
    }
    ASSERT_TRUE(met) << "the shark's bubble came under the arrow";
    Screenshot("hud-edge-arrow-over-the-sharks-bubble");

    // The arrow is not drawn over the bubble, and a tap where they meet reaches the bubble.
    EXPECT_EQ(engine::CanvasGroup::CombinedAlpha(*shown.Locator->GetNode()), 0.F);
    const base::Rect arrow = ScreenRectOf(shown.Locator->Cursor->GetNode());
    const base::Rect bubble = bubbleOnScreen();
    const base::Rect both =
        base::Rect::MinMaxRect(std::max(arrow.x, bubble.x), std::max(arrow.y, bubble.y),
                               std::min(arrow.XMax(), bubble.XMax()), std::min(arrow.YMax(), bubble.YMax()));
    const base::Ref<engine::Node> hit = Player.HitAt(both.Center());
    const base::Ref<engine::Node> bubbleNode = UnifyWidgetMgr::I().GetBubbleGameObject(shark->BubbleId());
    EXPECT_TRUE(hit && hit->IsChildOf(bubbleNode)) << "a tap lands on " << (hit ? hit->Path() : "nothing");

    // Once the shark has swum on, the arrow shows again.
    PlayUntil([&] { return !arrowShows() || !Meets(ArrowOnScreen(shown), bubbleOnScreen()); }, 30);
    PlayUntil([&] { return !arrowShows() || engine::CanvasGroup::CombinedAlpha(*shown.Locator->GetNode()) == 1.F; },
              10);
    if (arrowShows()) {
        EXPECT_EQ(engine::CanvasGroup::CombinedAlpha(*shown.Locator->GetNode()), 1.F);
    }
}

TEST_F(CityHudPlay, TheUpgradeWindowCoversTheBarAndTheWoodItSpendsShowsWhenItCloses)
{
    EnterNewCity();
    // The dwelling nearest the middle of the screen that no button of the HUD covers.
    auto dwellings = CityEntityMgr::I().AllRCityBuilding(XCfg::BuildingIDType::Dwelling);
    ASSERT_FALSE(dwellings.empty());
    PlayUntil(
        [&] { return std::ranges::all_of(dwellings, [](const auto& one) { return one->SceneObject() != nullptr; }); },
        30);
    const float middle = static_cast<float>(engine::Camera::Main()->PixelWidth()) / 2;
    // A bubble may stand over a dwelling's roof (the explore hut's, beside one of them): a spot nearer its back serves
    // then.
    const auto spot = [&](const base::Ptr<RCityEntity>& one) -> std::optional<base::Vector2> {
        for (const base::Vector3 offset :
             {base::Vector3(0, 2, 0), base::Vector3(0, 2, 2.5F), base::Vector3(-2.5F, 2, 0)}) {
            if (!Player.HitAt(ScreenOf(one->Actor->position() + offset))) {
                return ScreenOf(one->Actor->position() + offset);
            }
        }
        return std::nullopt;
    };
    std::erase_if(dwellings, [&](const base::Ptr<RCityEntity>& one) { return !spot(one); });
    ASSERT_FALSE(dwellings.empty());
    std::ranges::sort(dwellings, {}, [&](const base::Ptr<RCityEntity>& one) {
        return std::abs(ScreenOf(one->Actor->position()).x - middle);
    });
    const base::Ptr<RCityEntity> dwelling = dwellings.front();
    const std::string before = Player.Text("UIHud", "WoodCount");
    EXPECT_EQ(before, "400");

    Player.Thumb.Tap(*spot(dwelling));
    const auto menu = dwelling->GetComponent<Q7::ScriptGame::City::BuildingCloverComponent>();
    ASSERT_TRUE(menu);
    PlayUntil([&] { return UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
    PlayFor(1);
    const base::Ref<engine::Node> ring = UnifyWidgetMgr::I().GetBubbleGameObject(menu->GetCloverWidgetId());
    // An idle dwelling's ring: its details, then its upgrade.
    Player.Tap(ring->Find("Root/Buttons/2/Btn"));
    Player.WaitFor("UIBuildingUpgrade");
    // The window covers the top band, and the bar with it.
    EXPECT_FALSE(Player.IsVisible("UIHud", "WoodCount"));
    Screenshot("hud-upgrade-window");

    const int64_t owned = PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDWood);
    Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    PlayUntil([&] { return !Player.IsShown("UIBuildingUpgrade"); }, 5);
    PlayUntil([&] { return PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDWood) == owned - 50; }, 5);
    // The bar counts down to what is left.
    PlayUntil([&] { return Player.Text("UIHud", "WoodCount") == "350"; }, 3);
    Screenshot("hud-upgrade-spent");
}

} // namespace
} // namespace test
