/*
 * Runs the bubbles, labels and progress bars that stand over things in the world, from their
 * opening to their return to the pool. Each test opens widgets through the shared manager, which
 * hands out an id, then lets frames pass and looks at the widget's node, at pixels of a picture or
 * at the recorded closings. The fixture supplies what the manager reads: a world camera, the range
 * of its height, a curve from height to scale, and the current category. The scale and the places
 * of widgets follow in a frame step, so a test that moves the camera has to step before it checks
 * them.
 */
#include "core/events/EventMgr.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/kit/widget/MenuClearance.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/ScreenProjector.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/kit/widget/WidgetCamera.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/kit/widget/WidgetViews.h"
#include "net/time/GameTime.h"
#include "script/settings/ClientConfig.h"
#include "support/game/KeptWidgetCamera.h"
#include "support/ui/ViewChecks.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/root/UICamera.h"

#include <memory>

namespace Q7::ScriptGame {
namespace {

using test::IsColor;

constexpr const char* kWorld = R"(
model Crate:
  shapes: {box: 2, color: "#b5482f"}
)";

constexpr std::int32_t kWoodIcon = 1511000460;

// Each call makes a new record, so widgets opened side by side do not share one. That matters
// because closing a widget changes its record.
Ptr<UnifyIconBubble::Para> IconPara(std::int32_t icon = kWoodIcon)
{
    Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
    para->Icon = icon;
    return para;
}

/// Widgets over a small world, seen from above and behind, on a screen of half the design size.
class Widgets : public test::WindowTest
{
protected:
    void SetUp() override
    {
        // At half the design size one design unit is half a pixel, which is why offsets in pixels
        // below are half of those in the templates.
        Screen::SetSize(443, 960);
        RegisterTypes();
        StartUi(kWorld,
                {"kit", "engine", "hud", "management", "config", "storm", "exploration", "fishing", "weather", "battle",
                 "design", "citymenu", "gather", "story", "unlock", "quest"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        WorldCamera->GetNode()->SetPosition({0, 12, -12});
        WorldCamera->GetNode()->LookAt({0, 0, 0});
        // The four functions tell whether there is a camera, which one it is, the range of its
        // height, and its present height. They are asked anew as frames pass, so a test can move
        // the camera, or install others of its own.
        WidgetCamera::Install({[this] { return static_cast<bool>(WorldCamera); }, [this] { return WorldCamera; },
                               [this] { return Range; }, [this] { return WorldCamera->GetNode()->Position().y; }});
        const Ptr<ClientConfig> config = New<ClientConfig>();
        // The scale falls in a line from 1 at the lowest height to 0.5 at the highest. At a height
        // of 12 in a range of 5 to 25 the place is 7 / 20 = 0.35, and the scale 1 - 0.35 / 2 =
        // 0.825.
        config->WidgetCfg.ScaleCurve = Curve::Linear(0, 1, 1, 0.5f);
        SingletonConfig<ClientConfig>::Set(config);

        UnifyWidgetMgr::I().Init();
        WidgetRgsConf::Register();
        WidgetModelAdapter::I().Init();
        // Widgets opened without a category belong to City, so this makes them visible.
        UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventOnWidgetClose& event) { Closed.push_back(event.WidgetId); });
    }

    void TearDown() override
    {
        // The listener holds this fixture, so it has to go before the fixture does. The rest is
        // stopped in the reverse of the order it was started in.
        EventMgr::I().UnregisterEvent(kListener);
        WidgetModelAdapter::I().DeInit();
        UnifyWidgetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    static UnifyWidgetMgr& Mgr() { return UnifyWidgetMgr::I(); }

    /// The screen point of a world point, in pixels.
    Vector2 ScreenOf(Vector3 point) const
    {
        const Vector3 screen = WorldCamera->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }

    // Takes a new picture at every call, so colours read before and after a change come from
    // different frames.
    Color32 PixelAt(Vector2 point) { return Pictures.Take()->GetPixel(int(point.x), int(point.y)); }

    const std::string kListener = "test";
    // The lowest height in x and the highest in y.
    Vector2 Range{5, 25};
    // Ids in the order in which their closings were reported.
    std::vector<std::int64_t> Closed;
};

TEST_F(Widgets, ABubbleStandsOverItsThingInTheWorldAndGoesWithItsFadeOut)
{
    const Ref<Node> crate = ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/Crate.prefab");
    const Vector3 top{0, 1, 0};
    // The bubble's ring: 80 design units above the point, and 48 to the side, at half the design size.
    const Vector2 ring = ScreenOf(top) + Vector2(24 * Mgr().Driver()->UICurScale(), 40);
    const Color32 before = PixelAt(ring);

    const std::int64_t id = Mgr().Open<UnifyIconBubble>(top, "", IconPara());
    RunFor(0.5);
    // The camera stands 12 high, in a range of 5 to 25: the widgets are drawn at 0.825 of their size.
    EXPECT_NEAR(Mgr().Driver()->UICurScale(), 0.825f, 0.001f);
    const Vector2 shownRing = ScreenOf(top) + Vector2(24 * 0.825f, 40 * 0.825f);
    EXPECT_THAT(PixelAt(shownRing), IsColor({0xfd, 0xf4, 0xde, 255}, 12));
    Screenshot("kit-bubble-over-crate");

    Mgr().Close(id);
    // The manager gives up the id at once, although the fade-out is still being drawn. The pixel
    // is therefore compared only after half a second more.
    EXPECT_TRUE(Mgr().GetBubbleGameObject(id) == nullptr);
    RunFor(0.5);
    EXPECT_THAT(PixelAt(shownRing), IsColor(before, 4));
    EXPECT_EQ(Closed, std::vector<std::int64_t>{id});
    static_cast<void>(crate);
    static_cast<void>(ring);
}

TEST_F(Widgets, TheStylesStandOverTheirThingsAndCanBeToldApart)
{
    // Six crates in two rows, one for each widget opened below.
    for (const float x : {-3.0f, 0.0f, 3.0f}) {
        ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/Crate.prefab")->SetPosition({x, 0, 4});
        ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/Crate.prefab")->SetPosition({x, 0, -2});
    }
    Mgr().Open<UnifyIconBubble>({-3, 2, 4}, "", IconPara());
    Mgr().Open<UnifyIconBubble>({0, 2, 4}, "StyleYellow", IconPara(1511000462));
    Ptr<UnifyTxtBubble::Para> name = New<UnifyTxtBubble::Para>();
    name->Txt = "Dwelling";
    Mgr().Open<UnifyTxtBubble>({3, 2, 4}, "StyleBuildName", name);
    Ptr<UnifyProgressBubbleAutoIncrement::Para> timer = New<UnifyProgressBubbleAutoIncrement::Para>();
    timer->Icon = 1511000465;
    // The bar fills by itself in 4 seconds, so the 2 seconds run below leave it half full in the
    // picture.
    timer->MaxTime = 4;
    Mgr().Open<UnifyProgressBubbleAutoIncrement>({-3, 2, -2}, "", timer);
    Ptr<UnifyTxtBubble::Para> talk = New<UnifyTxtBubble::Para>();
    talk->Txt = "Where is the wood?";
    Mgr().Open<UnifyTxtBubble>({0, 2, -2}, "", talk);
    Ptr<UnifyProgressBubbleNumTxt::Para> upgrade = New<UnifyProgressBubbleNumTxt::Para>();
    upgrade->Icon = 1511000461;
    // The function ignores the time it is given, so the text in the picture does not depend on the
    // clock.
    upgrade->FormatFunc = [](std::int64_t) { return std::string("00:42"); };
    Mgr().Open<UnifyProgressBubbleNumTxt>({3, 2.5f, -2}, "BuildUpgrade", upgrade);
    RunFor(2);

    // The yellow bubble over the middle crate at the back.
    const Vector2 yellow = ScreenOf({0, 2, 4}) + Vector2(24 * 0.825f, 40 * 0.825f);
    // The tolerance is wider than for a single bubble, but still tells the yellow style from the
    // cream one.
    EXPECT_THAT(PixelAt(yellow), IsColor({0xff, 0x9f, 0x43, 255}, 40));
    Screenshot("kit-widget-styles");
}

TEST_F(Widgets, AWorkersIconStandsBehindTheLabelOfTheSiteItCameTo)
{
    // A site waits for its worker, who sets out afterwards and comes to stand in front of the label.
    Ptr<UnifyIconTxtBubble::Para> site = New<UnifyIconTxtBubble::Para>();
    site->Icon = kWoodIcon;
    // The label is opened first on purpose: the order of opening must not decide which of the two
    // is drawn in front.
    const std::int64_t label = Mgr().Open<UnifyIconTxtBubble>({0, 1, 0}, "", site);
    RunFor(1);
    const Ref<Node> bg = Mgr().GetBubbleGameObject(label)->Find("Root/Bg");
    const Rect box = *MenuClearance::ScreenRectOf(*bg);
    // Right of the label's middle, beside the worker's icon but on its round bubble.
    const Vector2 point = box.Center() + Vector2(box.width * 0.14f, 0);
    // The label's colour is read before the worker comes, as the measure for the second reading.
    const Color32 alone = PixelAt(point);

    const std::int64_t worker = Mgr().Open<UnifyIconBubble>({0, 1, 0}, "StyleWorker", IconPara());
    RunFor(1);
    const Rect bubble = *MenuClearance::ScreenRectOf(*Mgr().GetBubbleGameObject(worker)->Find("Root/Bg"));
    // Without this the test would prove nothing: a point outside the worker's bubble keeps its
    // colour in any case.
    ASSERT_TRUE(bubble.Contains(point));
    // The label is nearly opaque: the cream of the bubble behind it shows only a little.
    EXPECT_THAT(PixelAt(point), IsColor(alone, 32));
    Screenshot("kit-worker-behind-site");
}

TEST_F(Widgets, TheStylesAreRegisteredAndTheirTemplatesHaveEveryBoundNode)
{
    // Both totals are exact, so a style added or removed has to be counted here too.
    EXPECT_EQ(Mgr().RegisteredCount(), 29);
    EXPECT_EQ(Mgr().WorldSpaceCount(), 3);
    EXPECT_THAT(test::FindViewFaults(), testing::IsEmpty());

    // Ids start above 0, so 0 stands for no widget. A style that is not registered for the type
    // logs one error and opens nothing.
    EXPECT_EQ(Mgr().Open<UnifyIconBubble>({}, "StylePaddleWheelRepair"), 0);
    EXPECT_EQ(Log.Count("通用组件UnifyIconBubble没有服务StylePaddleWheelRepair"), 1);
    EXPECT_EQ(Mgr().Open<UnifyProgressBubble>({}, "Canteen"), 0);
    EXPECT_EQ(Log.Count("通用组件UnifyProgressBubble没有服务Canteen"), 1);
}

TEST_F(Widgets, ClosedWidgetsWaitInTheirPoolAndTheLastClosedComesBackFirst)
{
    // Pools are kept by type and style together, so a closed widget comes back only for the same
    // pair.
    const WidgetKey key{&typeid(UnifyIconBubble), "StyleYellow"};
    const std::int64_t first = Mgr().Open<UnifyIconBubble>({}, "StyleYellow", IconPara());
    const std::int64_t second = Mgr().Open<UnifyIconBubble>({}, "StyleYellow", IconPara());
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    const Ref<Node> firstGo = Mgr().GetBubbleGameObject(first);
    const Ref<Node> secondGo = Mgr().GetBubbleGameObject(second);
    ASSERT_TRUE(firstGo && secondGo);
    EXPECT_NE(firstGo, secondGo);

    Mgr().Close(first);
    Mgr().Close(second);
    // A closed widget enters its pool straight away, with no frame in between.
    EXPECT_EQ(Mgr().PooledCount(key), 2);
    EXPECT_EQ(Closed, (std::vector<std::int64_t>{first, second}));

    const std::int64_t third = Mgr().Open<UnifyIconBubble>({}, "StyleYellow", IconPara());
    // The pool gives back the widget put in last: the second was closed after the first, so its
    // node is the one used again, under a new id.
    EXPECT_EQ(Mgr().GetBubbleGameObject(third), secondGo);
    EXPECT_EQ(Mgr().PooledCount(key), 1);
    EXPECT_FALSE(Mgr().IsOpened(first));

    Mgr().DisposeAll();
    // Only the third was still open, so one closing joins the two reported before. The two that
    // waited in the pool are not reported again.
    EXPECT_EQ(Closed.size(), 3);
    EXPECT_EQ(Mgr().PooledCount(key), 0);
}

TEST_F(Widgets, AnAsynchronousOpenEndsWithAShownWidgetOrWithNone)
{
    const Task<std::int64_t> opening = Mgr().OpenAsync<UnifyIconBubble>({}, "StyleAlpha", IconPara());
    // The call comes back before the widget exists; the id is known only once the task has ended.
    EXPECT_FALSE(opening.IsCompleted());
    const std::int64_t id = Await(opening);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(Mgr().Driver()->IsShown(Mgr().GetBubbleGameObject(id)));

    // An unknown style ends the task with 0, as in the direct call, and does not leave it waiting.
    EXPECT_EQ(Await(Mgr().OpenAsync<UnifyIconBubble>({}, "NoSuchStyle")), 0);

    // A stop while the template loads leaves nothing behind.
    const Task<std::int64_t> late = Mgr().OpenAsync<UnifyIconBubble>({}, "StyleAlpha", IconPara());
    Mgr().DeInit();
    // The task still ends after the stop, so whoever waits for it goes on, with 0 for no widget.
    EXPECT_EQ(Await(late), 0);
    // Started again so that TearDown has a running manager to stop.
    Mgr().Init();
}

TEST_F(Widgets, OnlyTheCurrentCategoryShowsAndAHiddenWidgetStaysHidden)
{
    const std::int64_t storm = Mgr().Open<UnifyIconBubble>({}, "", IconPara(), WidgetCategory::Storm);
    const std::int64_t city = Mgr().Open<UnifyIconBubble>({}, "", IconPara());
    const auto shown = [&](std::int64_t id) { return Mgr().Driver()->IsShown(Mgr().GetBubbleGameObject(id)); };
    // A widget of another category is opened and keeps its id, but its node stays inactive until
    // the category becomes the current one.
    EXPECT_TRUE(Mgr().IsOpened(storm));
    EXPECT_FALSE(shown(storm));
    EXPECT_FALSE(Mgr().GetBubbleGameObject(storm)->ActiveSelf());
    EXPECT_TRUE(shown(city));

    // Being hidden by hand and being of another category are kept apart. Coming back to City shows
    // its widgets except this one, which waits for ShowWidget.
    Mgr().HiddenWidget(city);
    Mgr().CutCategory(WidgetCategory::Storm);
    EXPECT_TRUE(shown(storm));
    Mgr().CutCategory(WidgetCategory::City);
    EXPECT_FALSE(shown(storm));
    EXPECT_FALSE(shown(city));
    Mgr().ShowWidget(city);
    EXPECT_TRUE(shown(city));
}

TEST_F(Widgets, AWidgetThatWasHiddenWhileTheCameraRoseGetsTheNewScaleWhenShown)
{
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({}, "", IconPara());
    const std::int64_t other = Mgr().Open<UnifyIconBubble>({}, "", IconPara());
    Step();
    // While hidden, the widget does not take part in the change of scale that follows.
    Mgr().HiddenWidget(id);
    // A height of 25 is the top of the range, which gives the smallest scale, 0.5.
    WorldCamera->GetNode()->SetPosition({0, 25, -12});
    Step();
    EXPECT_NEAR(Mgr().Driver()->UICurScale(), 0.5f, 0.001f);

    Mgr().ShowWidget(id);
    // Read without a step in between: showing the widget has to apply the present scale itself, or
    // it would appear for a frame at its old size.
    EXPECT_NEAR(Mgr().GetBubbleGameObject(id)->LocalScale().x, 0.5f, 0.001f);
    static_cast<void>(other);
}

TEST_F(Widgets, ASurroundTargetKeepsAHiddenWorldWidgetInTheWorld)
{
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({2, 3, 0}, "StyleWorker", IconPara());
    const Ref<Node> go = Mgr().GetBubbleGameObject(id);
    // This style stands in the world itself, where a scale of 0.01 turns design units into world
    // units. The scale for the camera's height, near 1, would make it a hundred times too large.
    EXPECT_NEAR(go->LocalScale().x, 0.01f, 1e-6f);
    Mgr().HiddenWidget(id);

    // The camera stands at -z: the widget goes round to that side of the centre, as far from it as before.
    Mgr().SetSurroundTarget(id, {0, 0, 0});
    EXPECT_NEAR(go->LocalScale().x, 0.01f, 1e-6f);
    // The widget was 2 from the centre, so it lands 2 from it on the camera's side, z = -2, and
    // keeps its height of 3.
    EXPECT_TRUE(go->Position() == Vector3(0, 3, -2));
}

TEST_F(Widgets, TheScaleFollowsTheRigsHeightNotTheDrawnCameraThatAShakeMoves)
{
    float rig = 12;
    // The height now comes from a variable of the test, so it can differ from where the drawn
    // camera stands.
    WidgetCamera::Install({[this] { return static_cast<bool>(WorldCamera); }, [this] { return WorldCamera; },
                           [this] { return Range; }, [&] { return rig; }});
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({}, "", IconPara());
    Step();
    EXPECT_NEAR(Mgr().Driver()->UICurScale(), 0.825f, 0.001f);

    // Had the scale followed the drawn camera, a height of 14 would give 1 - 0.45 / 2 = 0.775.
    WorldCamera->GetNode()->SetPosition({0, 14, -12});
    Step();
    EXPECT_NEAR(Mgr().GetBubbleGameObject(id)->LocalScale().x, 0.825f, 0.001f);
    // Only the height that the installed function reports changes the scale: 25 is the top of the
    // range and gives 0.5.
    rig = 25;
    Step();
    EXPECT_NEAR(Mgr().GetBubbleGameObject(id)->LocalScale().x, 0.5f, 0.001f);
}

TEST_F(Widgets, AWidgetOpenedBeforeTheSceneHasACameraIsPlacedOnceItHasOne)
{
    const Ref<Camera> camera = WorldCamera;
    bool ready = false;
    // Both functions read ready at each call, so one assignment later makes the camera appear.
    WidgetCamera::Install({[&] { return ready; }, [&] { return ready ? camera : Ref<Camera>(); },
                           [this] { return Range; }, [&] { return camera->GetNode()->Position().y; }});
    const std::int64_t screen = Mgr().Open<UnifyIconBubble>({0, 1, 0}, "", IconPara());
    const std::int64_t world = Mgr().Open<UnifyIconBubble>({0, 1, 0}, "StyleWorker", IconPara());
    // The side to turn to depends on the camera, so this wish has to be kept until there is one.
    // The step that follows must get by without it.
    Mgr().SetSurroundTarget(world, {0, 0, 3});
    Step();

    ready = true;
    Step();
    // It stands where a widget opened now stands.
    const std::int64_t reference = Mgr().Open<UnifyIconBubble>({0, 1, 0}, "", IconPara());
    const Vector3 placed = Mgr().GetBubbleGameObject(screen)->LocalPosition();
    EXPECT_TRUE(placed == Mgr().GetBubbleGameObject(reference)->LocalPosition());
    // Guards the comparison above: two widgets that were both never placed would also be equal.
    EXPECT_FALSE(placed == Vector3::Zero);
    // The widget stands 3 from its centre at z = 3, and the camera is on the side of -z, so the
    // turned place is 3 - 3 = 0.
    EXPECT_TRUE(Mgr().GetBubbleGameObject(world)->Position() == Vector3(0, 1, 0));
}

TEST_F(Widgets, AProjectorPutsEveryPointWhereItsCameraWouldToTheBit)
{
    // The camera hangs under a turned and moved parent, so the projector has to take the whole
    // chain of nodes into account and not the camera's own node alone.
    const Ref<Node> rig = Node::Create("Rig");
    rig->SetPosition({3, 4, -5});
    rig->SetEulerAngles({10, 35, 0});
    const Ref<Node> held = Node::Create("Held", rig);
    held->SetLocalPosition({0.5f, 2, -7});
    held->SetLocalEulerAngles({40, -15, 5});
    Camera& heldCamera = *held->AddComponent<Camera>();
    const Ref<Node> flat = Node::Create("Flat");
    flat->SetPosition({1, 20, 2});
    flat->LookAt({0, 0, 0});
    Camera& flatCamera = *flat->AddComponent<Camera>();
    // Without perspective the depth of a point does not change where it lands, which is another
    // path through the projection.
    flatCamera.Orthographic = true;
    flatCamera.OrthographicSize = 9;

    const RectTransform& root = *Mgr().Driver()->UIRoot()->Root->GetComponent<RectTransform>();
    // The points lie on both sides of the world camera: {0, 30, -40} is behind it, and has to come
    // out the same as well.
    const std::vector<Vector3> points{{0, 0, 0}, {2, 1, -3}, {-7.25f, 0.5f, 11}, {0, 30, -40}, {0.001f, -2, 0.3f}};
    for (const Camera* camera : {WorldCamera.Get(), &heldCamera, &flatCamera, UICamera::Instance().Get()}) {
        const ScreenProjector projector(*camera);
        const ScreenToRect toRoot(root, &projector);
        for (const Vector3& point : points) {
            const Vector3 screen = camera->WorldToScreenPoint(point);
            const Vector3 projected = projector.WorldToScreenPoint(point);
            // Compared exactly, not within a tolerance, so the projector has to calculate in a way
            // that rounds just as the camera does.
            EXPECT_EQ(projected.x, screen.x);
            EXPECT_EQ(projected.y, screen.y);
            EXPECT_EQ(projected.z, screen.z);
            const Ray ray = camera->ScreenPointToRay(screen.XY());
            const Ray projectedRay = projector.ScreenPointToRay(screen.XY());
            EXPECT_EQ(projectedRay.origin.x, ray.origin.x);
            EXPECT_EQ(projectedRay.origin.z, ray.origin.z);
            EXPECT_EQ(projectedRay.direction.y, ray.direction.y);
            const std::optional<Vector2> local = root.ScreenToLocal(screen.XY(), camera);
            const std::optional<Vector2> mapped = toRoot.ToLocal(screen.XY());
            // A screen point may have no place on the rectangle's plane. Both ways must then agree
            // on that, and the check stops here before an empty result is read.
            ASSERT_EQ(mapped.has_value(), local.has_value());
            if (local) {
                EXPECT_EQ(mapped->x, local->x);
                EXPECT_EQ(mapped->y, local->y);
            }
        }
    }
}

TEST_F(Widgets, ABubbleOverAWalkerStandsWhereItsCameraPutsItScalesWithItAndGivesWayToAMenu)
{
    Vector3 walker{0, 1, 0};
    const std::int64_t id = Mgr().Open<UnifyIconBubble>(walker, "", IconPara());
    // The function reads walker by reference, so a new position is picked up at the next step
    // without another call.
    Mgr().SetFollowTarget(id, [&] { return walker; });
    const Ref<Node> bubble = Mgr().GetBubbleGameObject(id);
    // A menu over the world's origin, a button all of it.
    const Ref<Node> menu = Node::Create("Menu", Mgr().Driver()->UIRoot()->GoTop);
    menu->AddComponent<RectTransform>()->SetSizeDelta({160, 160});
    menu->AddComponent<QEL::EventTriggerListener>();
    // The driver is told of the menu so that bubbles give way to it; its rectangle is 160 design
    // units wide, 80 pixels here.
    Mgr().Driver()->AddShown(menu, false);
    RunFor(0.5);

    const RectTransform& root = *Mgr().Driver()->UIRoot()->Root->GetComponent<RectTransform>();
    struct Frame
    {
        Vector3 Camera;
        Vector3 Walker;
    };
    // Counts the frames of each kind, so the test fails if the table below no longer holds both a
    // covered and a clear one.
    int covered = 0;
    int clear = 0;
    for (const Frame& frame : std::vector<Frame>{{{0, 12, -12}, {0, 1, 0}},
                                                 {{0, 12, -12}, {4, 1, 3}},
                                                 {{2, 18, -10}, {0.2f, 1, -0.3f}},
                                                 {{-3, 7, -14}, {-5, 1, 6}},
                                                 {{1, 24, -6}, {0.5f, 1, 0.5f}},
                                                 {{1, 24, -6}, {8, 1, -2}}}) {
        // Camera and walker both move before the step, so the bubble has to be placed with the
        // values of the same frame, not the last one.
        WorldCamera->GetNode()->SetPosition(frame.Camera);
        WorldCamera->GetNode()->LookAt({0, 0, 0});
        walker = frame.Walker;
        Step();

        // Where the camera and the screen's plane put the walker's point, and the scale of the camera's height.
        const Vector3 screen = WorldCamera->WorldToScreenPoint(walker);
        const std::optional<Vector2> local = root.ScreenToLocal(screen.XY(), UICamera::Instance().Get());
        ASSERT_TRUE(local);
        EXPECT_EQ(bubble->LocalPosition().x, local->x);
        EXPECT_EQ(bubble->LocalPosition().y, local->y);
        const float height = std::clamp((frame.Camera.y - Range.x) / (Range.y - Range.x), 0.0f, 1.0f);
        // A camera height of 18 gives 13 / 20 = 0.65 and a scale of 0.675; 7 gives 0.1 and 0.95.
        EXPECT_NEAR(bubble->LocalScale().x, 1 - height / 2, 0.001f);
        // The bubble's rectangle is measured after the step, since its place and its scale both
        // decide whether it meets the menu.
        const bool meets =
            MenuClearance::ScreenRectOf(*bubble->Find("Root"))->Overlaps(*MenuClearance::ScreenRectOf(*menu));
        (meets ? covered : clear) += 1;
        // The bubble gives way by becoming fully transparent, and only while the two meet; its
        // node still moves and scales.
        EXPECT_EQ(CanvasGroup::CombinedAlpha(*bubble) == 0, meets) << frame.Walker.x << " " << frame.Camera.y;
    }
    EXPECT_GT(covered, 0);
    EXPECT_GT(clear, 0);
}

TEST_F(Widgets, AnEndClipPlaysOutAlsoAfterAShowWithoutClips)
{
    // The three numbers stand for the entrance, the idle cycle and the exit, and 1 skips that
    // clip. Here only the exit is left to play.
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({}, "", IconPara(), WidgetCategory::City, Vector3Int(1, 1, 0));
    const Ref<Node> go = Mgr().GetBubbleGameObject(id);
    Step();
    EXPECT_TRUE(go->ActiveSelf());

    Mgr().Close(id);
    // The node has to stay active after the closing, since a clip on an inactive node would not be
    // seen. It is switched off when the clip has ended.
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(go->GetComponent<ClipPlayer>()->IsPlaying(UnifyWidgetView::UnitfyWidgetDef::BubbleEnd));
    RunFor(0.3);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(Widgets, ABubbleThatSkipsItsEntranceGoesStraightToItsIdleCycle)
{
    // Only the entrance is skipped, so the wait for the first idle clip begins at the opening.
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({}, "", IconPara(), WidgetCategory::City, Vector3Int(1, 0, 0));
    const Ref<ClipPlayer> clips = Mgr().GetBubbleGameObject(id)->GetComponent<ClipPlayer>();
    EXPECT_FALSE(clips->IsPlaying(UnifyWidgetView::UnitfyWidgetDef::BubbleStart));
    // The idle clip comes after 5 to 7 seconds, and again after its own length and another 5 to 7.
    RunFor(4.9);
    EXPECT_FALSE(clips->IsPlaying());
    // 4.9 seconds have passed, and 2.2 more reach 7.1, just beyond the longest wait of 7.
    RunUntil([&] { return clips->IsPlaying(UnifyWidgetView::UnitfyWidgetDef::BubbleIdle); }, 2.2);
}

TEST_F(Widgets, ANameTagFadesOutFromWhereverItsFadeInStood)
{
    Ptr<UnifyTxtBubble::Para> name = New<UnifyTxtBubble::Para>();
    name->Txt = "Hut";
    const std::int64_t id = Mgr().Open<UnifyTxtBubble>({}, "StyleBuildName", name);
    // The node is fetched while the widget is open, because its id leads to no node after the
    // closing.
    const Ref<Node> go = Mgr().GetBubbleGameObject(id);
    const Ref<QELText> text = go->Find("Root/Group/Text")->GetComponent<QELText>();
    // 0.5 s to the full alpha: 0.3 s make 0.6.
    RunFor(0.3);
    EXPECT_NEAR(text->GetColor().a, 0.6f, 0.01f);
    // 0.3 s from full to nothing: 0.6 is gone in 0.18 s, and then the tag hides.
    Mgr().Close(id);
    // The fade takes 0.16 / 0.3 = 0.53 from the alpha of 0.6, which leaves about 0.07. A fade that
    // started from the full alpha would still stand at 0.47.
    RunFor(0.16);
    EXPECT_GT(text->GetColor().a, 0);
    EXPECT_TRUE(go->ActiveSelf());
    // Together 0.22 seconds, past the 0.18 that the fade needs.
    RunFor(0.06);
    EXPECT_EQ(text->GetColor().a, 0);
    EXPECT_FALSE(go->ActiveSelf());
    // Wide enough for a short name.
    EXPECT_EQ(go->Find("Root/Group")->GetComponent<RectTransform>()->Size().x, 160);
}

TEST_F(Widgets, ATapOnABubbleRunsItsRecordsActionUntilItCloses)
{
    int taps = 0;
    const Ptr<UnifyIconBubble::Para> para = IconPara();
    para->ClickAction = [&] { ++taps; };
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({0, 1, 0}, "", para);
    // Gives the entrance time to bring the bubble to its place and size before it is tapped.
    RunFor(0.5);
    Player.Tap(Mgr().GetBubbleGameObject(id)->Find("Root/Bg"));
    EXPECT_EQ(taps, 1);

    Mgr().Close(id, true);
    // Closing empties the action in the caller's record too, so what the action had captured is
    // let go. A record has to be given its action again before it is used for another opening.
    EXPECT_FALSE(static_cast<bool>(para->ClickAction));
}

TEST_F(Widgets, AClosingThatSkipsTheFadeOutHidesAtOnce)
{
    const std::int64_t id = Mgr().Open<UnifyIconBubble>({}, "", IconPara());
    const Ref<Node> go = Mgr().GetBubbleGameObject(id);
    Step();
    // The second argument skips the exit clip, so the node is inactive on return, with no step in
    // between.
    Mgr().Close(id, true);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(Widgets, APooledAutoFillingBarStartsEmpty)
{
    const auto open = [&] {
        Ptr<UnifyProgressBubbleAutoIncrement::Para> para = New<UnifyProgressBubbleAutoIncrement::Para>();
        para->MaxTime = 2;
        return Mgr().Open<UnifyProgressBubbleAutoIncrement>({}, "", para);
    };
    const auto fill = [&](std::int64_t id) {
        return Mgr().GetBubbleGameObject(id)->Find("Root/Bg/Progress")->GetComponent<QELImage>()->FillAmount();
    };
    const std::int64_t first = open();
    RunFor(1);
    // One second of a MaxTime of 2 fills half the bar.
    EXPECT_NEAR(fill(first), 0.5f, 0.03f);
    Mgr().Close(first);

    const std::int64_t again = open();
    Step();
    // The second opening gets the pooled bar, which was closed half full. After one step only that
    // frame's share may be filled.
    EXPECT_LT(fill(again), 0.03f);
}

/// A number bubble whose model says what the test wants.
struct FixedModel final : IUnifyProgressNumWidgetModel
{
    // The three functions ignore the target's id: every widget that uses this model reads the same
    // values.
    float GetCurrentProgressValue(std::int64_t /*targetId*/) const override { return Current; }
    float GetMaxProgressValue(std::int64_t /*targetId*/) const override { return Max; }
    std::int64_t GetNum(std::int64_t /*targetId*/) const override { return Num; }

    // Open to the test, which changes them between steps to play a running count.
    float Current = 0;
    float Max = 0;
    std::int64_t Num = 0;
};

TEST_F(Widgets, ANumberBarWritesItsNumberAtEveryOpenAndFillsNothingOfNothing)
{
    // Each run of the test has a model of its own, held by the registration that hands it to the widgets.
    const auto model = std::make_shared<FixedModel>();
    // The registration keeps the model alive by holding a shared pointer to it, while the widget
    // gets only a bare one. The model therefore has to last as long as widgets of this style can
    // be opened.
    Mgr().RegisterType<UnifyProgressBubbleNumTxtLock>(
        [model](WidgetContainer& container) {
            const Ptr<WidgetProgressTxtLockStyle02View> view =
                container.CreateInstance<WidgetProgressTxtLockStyle02View>();
            const Ptr<UnifyProgressBubbleNumTxtLock> widget =
                container.CreateInstance<UnifyProgressBubbleNumTxtLock>(view.Get(), model.get());
            return WidgetPair{view.Get(), widget.Get()};
        },
        "Fixed");
    const auto open = [&] {
        return Mgr().Open<UnifyProgressBubbleNumTxtLock>({}, "Fixed", New<UnifyProgressBubbleNumTxt::Para>());
    };
    const auto label = [&](std::int64_t id) {
        return Mgr().GetBubbleGameObject(id)->Find("Root/Bg/LabNum")->GetComponent<QELText>()->GetText();
    };

    model->Num = 0;
    const std::int64_t first = open();
    EXPECT_EQ(label(first), "0");
    Step();
    const Ref<Node> go = Mgr().GetBubbleGameObject(first);
    // Both the progress and its maximum are 0 here: the fill has to be 0, and not the result of
    // dividing 0 by 0.
    EXPECT_EQ(go->Find("Root/Bg/Progress")->GetComponent<QELImage>()->FillAmount(), 0);

    model->Num = 7;
    // An open widget asks its model again in the step, so the new number needs no event.
    Step();
    EXPECT_EQ(label(first), "7");
    Mgr().Close(first, true);
    // Spoils the text of the pooled node while the number stays 7. An opening that wrote only
    // changed numbers would leave this text in place.
    go->Find("Root/Bg/LabNum")->GetComponent<QELText>()->SetText("stale");
    const std::int64_t again = open();
    EXPECT_EQ(label(again), "7");

    // Half way, then standing still before the end: the lock shows and the bar keeps its fill.
    model->Current = 5;
    model->Max = 10;
    Step();
    // The first step sees the progress move from 0 to 5, so the bar is not locked. The next sees
    // it stand at 5 of 10, and the lock appears.
    EXPECT_FALSE(go->Find("Root/Bg/Lock")->ActiveSelf());
    Step();
    EXPECT_TRUE(go->Find("Root/Bg/Lock")->ActiveSelf());
}

TEST_F(Widgets, EachGatherGroupKeepsItsOwnProgress)
{
    const GatherGroupBubbleModelStruct& model = WidgetModelAdapter::I().GatherGroupBubbleModel;
    const std::int64_t now = GameTime::I().Time();
    // A group that no event has named yet has a progress of 0.
    EXPECT_EQ(model.GetCurrentProgressValue(1), 0);

    EventMgr::I().FireEvent({}, TEventGatherGroupStateUpdate{.GroupId = 1, .StartTime = now - 4000});
    EventMgr::I().FireEvent({}, TEventGatherGroupStateUpdate{.GroupId = 2, .StartTime = now - 9000});
    // The progress is the time since the start, so it goes on growing while the test runs; the
    // tolerance of 50 allows for that.
    EXPECT_NEAR(model.GetCurrentProgressValue(1), 4000, 50);
    EXPECT_NEAR(model.GetCurrentProgressValue(2), 9000, 50);

    // A start time of 0 leaves the group's last progress standing, and does not touch the other
    // group.
    EventMgr::I().FireEvent({}, TEventGatherGroupStateUpdate{.GroupId = 1, .StartTime = 0});
    EXPECT_NEAR(model.GetCurrentProgressValue(2), 9000, 50);
    EXPECT_NEAR(model.GetCurrentProgressValue(1), 4000, 50);
}

TEST_F(Widgets, AResourceBubbleShowsWhatIsOwnedInRedWhileItIsTooLittle)
{
    // The colour is about the owned amount only. 999 is short of 1,000 and turns red, an equal
    // amount is enough and stays white, and thousands are set apart by commas.
    EXPECT_EQ(UnifyIconTextRssBubble::AmountText(999, 1000), "<color=#ff563f>999</color>/1,000");
    EXPECT_EQ(UnifyIconTextRssBubble::AmountText(1000, 1000), "<color=#ffffff>1,000</color>/1,000");
    EXPECT_EQ(BuildUpgradeModelStruct::RemainSeconds(1), 1);
    EXPECT_EQ(BuildUpgradeModelStruct::RemainSeconds(0), 0);
    // A time that has already run out counts as 0, so a label never shows a negative rest.
    EXPECT_EQ(BuildUpgradeModelStruct::RemainSeconds(-5), 0);
}

} // namespace
} // namespace Q7::ScriptGame
