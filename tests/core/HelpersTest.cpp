/*
 * Pins down the edge cases of small helpers for angles, numbers, texts, node searches, preferences
 * and downloads. Plain TEST cases call functions directly, the Helpers cases add the core fixture
 * with its nodes, log and clock, and PassingOn adds a screen that can be tapped. Several tests
 * walk a table of cases and print the failing row. Errors a test provokes on purpose are announced
 * with ExpectError before the call that raises them.
 */
#include "base/files/File.h"
#include "base/math/Quaternion.h"
#include "base/text/Parse.h"
#include "core/app/Version.h"
#include "core/math/AngleTool.h"
#include "core/math/BitHelpers.h"
#include "core/math/Geometry.h"
#include "core/math/NumberHelpers.h"
#include "core/math/TrackInfo.h"
#include "core/prefs/FilePrefs.h"
#include "core/scene/Hierarchy.h"
#include "core/scene/Pointing.h"
#include "core/text/TextHelpers.h"
#include "core/text/XmlHelpers.h"
#include "core/values/AssemblyUtils.h"
#include "core/values/MixedValueEnums.h"
#include "core/values/MixedValueMap.h"
#include "core/vibration/VibrateAction.h"
#include "core/web/WebUtils.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/events/EventHandlers.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/SmallDisk.h"
#include "support/core/CoreTest.h"
#include "support/engine/LoopbackHttpServer.h"
#include "support/engine/UiTest.h"

#include <gmock/gmock.h>

#include <thread>

namespace QEL {
namespace {

using namespace Common;
using testing::ElementsAre;

using Helpers = test::CoreTest;

// Results stay in [0, 360) or [-180, 180), so -180 is kept and 270 becomes -90. From 10 to 350 the
// short way is 20 degrees down through 0, so a step of 5 lands on 5 and not on 15. The field of
// view follows 2 * atan(tan(30°) * 16 / 9), about 91.49 degrees.
TEST(Geometry, AnglesWrapTheShortWay)
{
    EXPECT_EQ(SimplifyDegree_360(-30), 330);
    EXPECT_EQ(SimplifyDegree_180(270), -90);
    EXPECT_EQ(SimplifyDegree_180(-180), -180);
    EXPECT_FLOAT_EQ(GetAngleIn360Degree({1, 0}, {0, -1}), 270);
    // A zero vector has no direction; the answer is defined as 0.
    EXPECT_EQ(GetAngleIn360Degree({0, 0}, {0, -1}), 0);
    EXPECT_FLOAT_EQ(AngleTool::DirToAngle(Vector3(1, 5, 0)), 90);
    EXPECT_FLOAT_EQ(AngleTool::AngleStep(10, 350, 5), 5);
    EXPECT_FLOAT_EQ(AngleTool::AngleStepSmoothly(0, 90, 10, 180), 5);
    EXPECT_NEAR(ConvertVerticalFovToHorizontalFov(60, 16.0f / 9), 91.49, 0.01);
}

// The bound is compared with the squared length, not the length: 0.003 squared is 0.000009, within
// 0.00001, while 0.01 squared is 0.0001, beyond it. The last case, a zero vector with a bound of
// 0, shows that the bound itself is included.
TEST(Geometry, AVectorIsZeroWhileItsSquaredLengthIsWithinTheBound)
{
    struct Case
    {
        Vector2 Vector;
        float Epsilon;
        bool Zero;
    };
    for (const Case c : {Case{{0.003f, 0}, 0.00001f, true}, Case{{0.01f, 0}, 0.00001f, false},
                         Case{{0.01f, 0}, 0.001f, true}, Case{{0, -0.04f}, 0.001f, false}, Case{{}, 0, true}}) {
        EXPECT_EQ(IsVector2Zero(c.Vector, c.Epsilon), c.Zero) << c.Vector.x << ", " << c.Vector.y << " " << c.Epsilon;
    }
    // The default bound must lie between 0.000009 and 0.0001 for these two to hold.
    EXPECT_TRUE(IsVector2Zero({0.003f, 0}));
    EXPECT_FALSE(IsVector2Zero({0.01f, 0}));
}

// One quarter turn in either direction turns 3 by 1 into 1 by 3, while two turns give the same
// rectangle back. With -1 as the last argument the result starts at (0, 0), although the input
// starts at (5, 5).
TEST(Geometry, EveryOddQuarterTurnSwapsTheSides)
{
    const RectInt rect(0, 0, 3, 1);
    EXPECT_EQ(Rotate(rect, -1, 0), RectInt(0, 0, 1, 3));
    EXPECT_EQ(Rotate(rect, 1, 3), RectInt(2, -2, 1, 3));
    EXPECT_EQ(Rotate(rect, 2, 1), rect);
    EXPECT_EQ(Rotate({5, 5, 3, 1}, 1, -1), RectInt(0, 0, 1, 3));

    // Points are appended, so the one already in the list stays. The walk starts at (0, 1), visits
    // each of the six border cells once and does not repeat the start.
    std::vector<Vector2> path = {{9, 9}};
    GetLeftStartSurroundPath(0, 2, 0, 1, path);
    EXPECT_EQ(path, (std::vector<Vector2>{{9, 9}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}}));
}

TEST(Numbers, KeepTheirConventionsAtTheEdges)
{
    // Halves are rounded away from zero.
    EXPECT_EQ(Common::Round(-2.5, 0), -3);
    EXPECT_EQ(InverseLerpLong(10, 0, 5), 1);
    // A float near 1.7 trillion moves in steps of 131072, so the fraction has to be applied to the
    // difference of 1000 and the sum kept in integers.
    EXPECT_EQ(LerpLong(1'700'000'000'000, 1'700'000'001'000, 0.5f), 1'700'000'000'500);
    // The lower half is taken as unsigned. Sign extension of -1 would overwrite the 1 in the upper
    // half.
    EXPECT_EQ(MakeLong(1, -1), 0x1'FFFF'FFFF);
    EXPECT_EQ(ConverHex2RGBA(0xFF0000FF), Color(1, 0, 0, 1));

    // Parts are compared as numbers, 9 before 10, where a text comparison would reverse the order.
    // The number of parts may differ, but a single part is refused.
    EXPECT_LT(Version("1.9"), Version("1.10.0.7"));
    EXPECT_THROW(Version("1"), std::invalid_argument);
    EXPECT_THROW(Version("1.x"), std::invalid_argument);
}

TEST(Texts, PathsAndAddressesAreMatchedStrictly)
{
    EXPECT_EQ(GetRelativePath("a/b/c", "a"), "b/c");
    EXPECT_THROW(GetRelativePath("x/a/b", "a"), std::invalid_argument);
    // The folder has to match up to a separator: "ab" begins with "a" but is another folder.
    EXPECT_THROW(GetRelativePath("ab/c", "a"), std::invalid_argument);
    EXPECT_EQ(GetUrlIP("http://10.0.0.12:80/"), "10.0.0.12");
    EXPECT_EQ(GetUrlIP("1234567"), "");
    EXPECT_EQ(CleanForJSON("\x01/\"\n中"), R"(\u0001\/\"\n中)");

    XmlElement element;
    element.SetAttribute("size", "3");
    EXPECT_EQ(ParseXmlNodeAttribute(element, "size", 1, Parse<int>), 3);
    EXPECT_EQ(ParseXmlNodeAttribute(element, "count", 1, Parse<int>), 1);

    CoordType type{};
    EXPECT_TRUE(EnumTryParse("Global", type));
    // Only names are accepted here, not numbers. The failed call also resets the variable, which
    // held Global from the line before, to Local.
    EXPECT_FALSE(EnumTryParse("1", type));
    EXPECT_EQ(type, CoordType::Local);
}

template <class T>
T Parsed(std::string_view text, std::string_view type)
{
    // The result is unwrapped without a check, so this suits only texts that are expected to
    // parse. T has to be the exact type stored under the type name.
    return MixedValue::FromString(text, type).value().GetValue<T>();
}

TEST(MixedValue, ParsesTextsAndAnswersOnlyToItsExactType)
{
    // Surplus components are dropped, an unreadable colour channel counts as 0 and a missing alpha
    // as 1. An empty int_array still yields one element, 0. In vector3_array a semicolon parts the
    // vectors and a comma their components, with missing ones set to 0. Enums may be given by
    // number as well as by name.
    EXPECT_EQ(Parsed<Vector2>("12,34,56", "vector2"), Vector2(12, 34));
    EXPECT_EQ(Parsed<Color>("255,0,x", "color_rgb255"), Color(1, 0, 0, 1));
    EXPECT_EQ(Parsed<int>("x", "int"), 0);
    EXPECT_EQ(Parsed<CoordType>("1", "coord_type"), CoordType::Global);
    EXPECT_EQ(Parsed<TrackDirectionType>("Tangent", "track_dir"), TrackDirectionType::Tangent);
    EXPECT_THAT(Parsed<std::vector<int>>("", "int_array"), ElementsAre(0));
    EXPECT_THAT(Parsed<std::vector<Vector3>>("1,2,3;4", "vector3_array"),
                ElementsAre(Vector3(1, 2, 3), Vector3(4, 0, 0)));
    // These types refuse an unreadable text, unlike int above, which turns it into 0.
    for (const char* type : {"long", "short", "vector2", "quaternion", "track_dir"}) {
        EXPECT_FALSE(MixedValue::FromString("x", type)) << type;
    }
    test::ExpectError("[MixedValue] Act property type 'decimal' not supported.");
    EXPECT_FALSE(MixedValue::FromString("1", "decimal"));

    test::ExpectError("MixedValue类型是int，期望long");
    // The stored int 5 is not widened: a request for another type logs an error and returns the
    // fallback, 7.
    EXPECT_EQ(MixedValue::New(5).GetValue<int64_t>(7), 7);

    MixedValueMap map;
    map.SetValue("a", 1);
    // Setting a key again replaces the type along with the value.
    map.SetValue("a", "text");
    EXPECT_FALSE(map.HasValue<int>("a"));
    EXPECT_EQ(map.GetValue<std::string>("a"), "text");
    EXPECT_THROW(map.SetValue("a", MixedValue()), std::invalid_argument);
}

TEST(TrackInfo, StraysFromTheLineByItsCurvesAndRandomCopiesLeaveItAlone)
{
    TrackInfo track;
    track.MoveY = {Curve::Linear(0, 0, 1, 4), {0, 1}};
    // Time 2 lies beyond the curve's last key, so y is the end value 4 shifted by a random amount
    // of at most 1.
    const float end = track.GetRandomTrack()->Evaluate(2, {}, {}).y;
    EXPECT_THAT(end, testing::AllOf(testing::Ge(3), testing::Le(5)));
    // The original stays exact after the copy was made: halfway along the line x is 5, and the
    // curve from 0 to 4 gives 2.
    EXPECT_EQ(track.Evaluate(0.5f, {0, 0, 0}, {10, 0, 0}), Vector3(5, 2, 0));
}

TEST_F(Helpers, SearchesDifferInDepthAndBreadth)
{
    // A is created before C, so a depth-first search meets the X under A/B first. A breadth-first
    // search meets the one under C, which is a level higher. Swapping the two creations would make
    // both searches agree and the test lose its point.
    const Ref<Node> root = Node::Create("Root");
    const Ref<Node> deep = Node::Create("X", Node::Create("B", Node::Create("A", root)));
    const Ref<Node> shallow = Node::Create("X", Node::Create("C", root));

    EXPECT_EQ(FindTransformInChild(root, "X"), deep);
    EXPECT_EQ(FindDeepChild(root, "X"), shallow);
    // The last argument allows levels to be left out: B is skipped between A and X. Without it the
    // search fails and logs one warning.
    EXPECT_EQ(FindChildByPath(root, "A/X", true), deep);
    EXPECT_FALSE(FindChildByPath(root, "A/X", false));
    EXPECT_EQ(Log.Count("FindChildByPath Root Error path -> A/X"), 1);
    EXPECT_EQ(GetHierarchyPath(deep), "Root/A/B/X");
    EXPECT_EQ(GetHierarchyPath(deep, root), "/A/B/X");

    // An inactive original still yields an active copy, under the same parent.
    shallow->SetActive(false);
    const Ref<Node> copy = SCommon::CloneGameObject(shallow);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), shallow->Parent());
}

TEST_F(Helpers, APathIsWalkedPartByPartWhereAnEmptyPartStaysInPlace)
{
    const Ref<Node> root = Node::Create("Root");
    const Ref<Node> a = Node::Create("A", root);
    const Ref<Node> b = Node::Create("B", a);
    const Ref<Node> deep = Node::Create("X", b);
    struct Case
    {
        const char* Path;
        Ref<Node> Exact;
        Ref<Node> Fuzzy;
    };
    // Each row holds a path, then the node expected with exact and with fuzzy matching. Empty
    // parts, including leading and trailing slashes, stay at the current node, so "//" is the
    // root. Fuzzy matching may skip levels but still fails for a name that is nowhere below.
    const Case cases[] = {
        {"A/B", b, b},          {"/A", a, a},
        {"A//B", b, b},         {"A/", a, a},
        {"", root, root},       {"//", root, root},
        {"A/X", nullptr, deep}, {"B/X", nullptr, deep},
        {"/B", nullptr, b},     {"A/Q", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        for (const bool fuzzy : {false, true}) {
            const Ref<Node> expected = fuzzy ? c.Fuzzy : c.Exact;
            // The log keeps its entries across cases and each path is walked twice, so the
            // difference is checked rather than the total. A warning is due exactly when nothing
            // is found.
            const int warnings = Log.Count(std::string("FindChildByPath Root Error path -> ") + c.Path);
            EXPECT_EQ(GetHierarchyPath(FindChildByPath(root, c.Path, fuzzy)), GetHierarchyPath(expected))
                << '"' << c.Path << "\" fuzzy " << fuzzy;
            EXPECT_EQ(Log.Count(std::string("FindChildByPath Root Error path -> ") + c.Path) - warnings,
                      expected ? 0 : 1)
                << c.Path;
        }
    }
}

TEST_F(Helpers, RegisteredClassesAreFoundByBaseAndTheirFieldsInAnyCase)
{
    EXPECT_EQ(AssemblyUtils::GetChildTypeObjectList<VibrateAction>().size(), 2U);
    // The listed types are left out, so with two registered classes only the wave action remains.
    // Registering a third would affect both this choice and the count above.
    const auto action = AssemblyUtils::GetNewInstanceOfInterface<VibrateAction>({&typeid(OneShotVibrateAction)});
    ASSERT_TRUE(action.As<WaveVibrateAction>());

    action->Duration = 2;
    EXPECT_EQ(AssemblyUtils::FindFieldValue(*action, "DURATION").value().AsFloat(), 2);
    EXPECT_FALSE(AssemblyUtils::FindFieldValue(*action, "Length"));
}

struct Passer : Component, IPointerClickHandler
{
    // Counts its own click first, then hands the event to a node underneath, passing over nodes
    // named Skip.
    void OnPointerClick(PointerData& pointer) override
    {
        ++Clicks;
        PassUIEvent(pointer, &IPointerClickHandler::OnPointerClick, Skip);
    }
    int Clicks = 0;
    std::string Skip = "Skipped";
};

using PassingOn = test::UiTest;

TEST_F(PassingOn, AClickFallsThroughToOneNodeUnderneathAndAnEmptyNameSkipsNone)
{
    struct Case
    {
        std::string Skip;
        std::vector<std::string> Layers;
        std::string Clicks;
    };
    // Layers are added from bottom to top, and the digits are their clicks in the same order. In
    // the first row Top takes the tap, Skipped is passed over and Middle gets it. Middle passes it
    // on as well, yet Bottom stays at 0, so one tap reaches a single further node. In the second
    // row an empty Skip must not match the node whose name is empty.
    const Case cases[] = {
        {"Skipped", {"Bottom", "Middle", "Skipped", "Top"}, "0101"},
        {"", {"Bottom", "", "Top"}, "011"},
    };
    for (const Case& c : cases) {
        const Ref<Node> stack = AddRect(Root, "Stack", {0, 0, 100, 100});
        std::vector<Ref<Passer>> layers;
        for (const std::string& name : c.Layers) {
            layers.push_back(AddImage(stack, name, {0, 0, 100, 100})->AddComponent<Passer>());
            layers.back()->Skip = c.Skip;
        }
        Step();
        Thumb.Tap({50, 50});

        std::string clicks;
        for (const Ref<Passer>& layer : layers) {
            clicks += std::to_string(layer->Clicks);
        }
        EXPECT_EQ(clicks, c.Clicks) << '"' << c.Skip << '"';
        // Otherwise the layers of this case would still lie under those of the next.
        DestroyImmediate(stack);
    }
}

TEST_F(Helpers, AComponentIsDestroyedWhenItOrItsNodeIsGone)
{
    const Ref<Node> node = Node::Create("Keeper");
    // Two components share the node, so destroying one shows that its sibling and the node live
    // on. An empty reference counts as destroyed.
    const Ref<Component> kept = node->AddComponent<Passer>();
    const Ref<Component> dropped = node->AddComponent<Passer>();
    const Ref<Component> onGoneNode = Node::Create("Gone")->AddComponent<Passer>();
    DestroyImmediate(dropped);
    DestroyImmediate(onGoneNode->GetNode());
    EXPECT_FALSE(IsDestroyed(kept));
    EXPECT_TRUE(IsDestroyed(Ref<Component>()));
    EXPECT_TRUE(IsDestroyed(dropped));
    EXPECT_TRUE(IsDestroyed(onGoneNode));
}

TEST_F(Helpers, PreferenceCountersAreAtomicAndSurviveARestart)
{
    const std::string path = Folders::Persistent() + "/.prefs/ids.json";
    // The store begins with a file that is not valid JSON; it has to report this and carry on as
    // if empty.
    File::WriteText(path, "[not an object");
    test::ExpectError("The stored values in");
    {
        const auto count = [] {
            for (int i = 0; i < 10; ++i) {
                // An absent counter starts at 100, so two threads with ten additions each must end
                // at 120. A lost update would leave less.
                FilePrefs::I("ids").Add("next", 1, 100);
            }
        };
        const std::jthread first(count);
        const std::jthread second(count);
    }
    // The block above has joined both threads by now. This second object reads the file itself, so
    // it sees what was saved and not what the shared store holds in memory.
    FilePrefs restarted(path);
    EXPECT_EQ(restarted.Get<int64_t>("next"), 120);
    EXPECT_EQ(restarted.Get<std::string>("absent", "x"), "x");
    // A name must not lead out of the preferences folder.
    EXPECT_ANY_THROW(FilePrefs::I("../elsewhere"));
}

TEST_F(Helpers, PreferencesAreWrittenOnlyWhenTheyChange)
{
    const std::string path = Folders::Persistent() + "/.prefs/switches.json";
    FilePrefs prefs(path);
    prefs.Set("sound", Json(true));
    // A mark that only a write of the store would take away.
    const std::string marked = R"({"sound":true,"mark":1})";
    // Written behind the store's back, so its memory knows nothing of the mark. Setting the same
    // value and saving must leave the file alone; the later change to false rewrites it and the
    // mark is gone.
    File::WriteText(path, marked);

    prefs.Set("sound", Json(true));
    prefs.Save();
    EXPECT_EQ(File::ReadText(path), marked);

    prefs.Set("sound", Json(false));
    EXPECT_FALSE(FilePrefs(path).Get<bool>("sound", true));
    EXPECT_EQ(FilePrefs(path).Get<int>("mark", 0), 0);
}

TEST_F(Helpers, AFailedSaveOfPreferencesIsTriedAgainAfterADelayThatGrows)
{
    if (!test::SmallDisk::IsPossible()) {
        GTEST_SKIP() << test::SmallDisk::kNoRight;
    }
    const std::string folder = Folders::Persistent() + "/disk";
    test::SmallDisk disk(folder, 64 * 1024);
    FilePrefs prefs(folder + "/sequence.json");
    disk.SetReadOnly(true);
    test::ExpectError("cannot write");

    // The clock stands still during the loop, so the first failure holds back the other 99
    // attempts and one error is counted.
    for (int i = 0; i < 100; ++i) {
        prefs.Set("next", Json(i));
    }
    EXPECT_EQ(test::CountErrors("cannot write"), 1);
    // After one second the save is tried again and fails a second time. One more second is then
    // not enough, because the delay has grown, so the count stays at 2. With the disk writable and
    // another second gone, the next change is saved.
    TheClock.AdvanceSeconds(1);
    prefs.Set("next", Json(100));
    TheClock.AdvanceSeconds(1);
    prefs.Set("next", Json(101));
    EXPECT_EQ(test::CountErrors("cannot write"), 2);

    disk.SetReadOnly(false);
    TheClock.AdvanceSeconds(1);
    prefs.Set("next", Json(102));
    EXPECT_EQ(FilePrefs(folder + "/sequence.json").Get<int>("next"), 102);
    EXPECT_EQ(test::CountErrors("cannot write"), 2);
}

TEST_F(Helpers, ADownloadIsRetriedAndReportedWhenSlowOrLost)
{
    test::LoopbackHttpServer server;
    // The handler may run on the server's own thread, hence the atomic. The first two requests are
    // answered with 500 and the third with 200.
    std::atomic<int> attempts = 0;
    server.Handle("/flaky", [&](const test::ReceivedRequest&) {
        return test::ServerReply{.Body = "data", .Status = ++attempts < 3 ? 500 : 200};
    });
    std::vector<std::string> heard;
    ReportDownload = [&](const std::string&, const WebUtils::Result& result) {
        heard.push_back(ToString(result.ResponseCode));
    };

    // Nothing is registered for "/absent", so it ends in 404 after the first request and three
    // retries, four in all. Each download is reported once, with its final status and before its
    // own callback, so the 500s do not appear in the list.
    for (const char* path : {"/flaky", "/absent"}) {
        const Task<> task = Common::DownloadFromUrl(
            server.Url(path), [&](const Bytes& data) { heard.push_back(ToText(data)); },
            [&] { heard.emplace_back("error"); });
        PumpUntil([&] {
            Step(1);
            return task.IsCompleted();
        });
    }
    EXPECT_THAT(heard, ElementsAre("200", "data", "404", "error"));
    EXPECT_EQ(server.Requests("/absent").size(), 4U);
}

} // namespace
} // namespace QEL
