/*
 * Plays guide timelines through GuideTimelineMgr and drives single clips by hand, checking what
 * each one tells the rest of the game. The timelines come from the YAML in kContent: start and end
 * marks carry a part number, and playing a part moves the director to that part's start mark. The
 * fixture collects the part ends it is told of in Ends, so a test plays a part, lets time run and
 * compares the list. The shake, bubble and sound tests leave the manager aside: they create a
 * behaviour from a clip and call its callbacks directly.
 */
#include "game/guide/timeline/GuideTimelineMarks.h"
#include "game/guide/timeline/GuideTimelineMgr.h"

#include "assets/R.h"
#include "core/audio/AudioConfig.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "engine/timeline/Director.h"
#include "game/RegisterTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/timeline/GuideTimelineClips.h"
#include "game/workers/bubble/WorkerDialogBubbleSystem.h"
#include "script/RegisterTypes.h"
#include "script/camera/ShakeScheme.h"
#include "support/ui/WindowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Guide {
namespace {

using testing::ElementsAre;

// Part 1 runs from 0 to its pausing end at 1; part 2 from 2 to an end at 3 that lets it run on.
constexpr std::string_view kContent = R"yaml(
Timeline TwoParts:
  Tracks:
    - PartMarkStartTrack: [PartStartMarkAsset: {PartId: 1, Start: 0}, PartStartMarkAsset: {PartId: 2, Start: 2}]
    - PartMarkEndTrack:
        - PartEndMarkAsset: {PartId: 1, Start: 1}
        - PartEndMarkAsset: {PartId: 2, Start: 3, IsNeedPause: false}
    - Track: {Clips: {Clip: {Start: 5, Duration: 1}}}
Timeline NoParts: {Tracks: [Track: {Clips: {Clip: {Start: 0, Duration: 1}}}]}
Timeline RunOn:
  Tracks:
    - PartMarkStartTrack: [PartStartMarkAsset: {PartId: 1, Start: 0}, PartStartMarkAsset: {PartId: 2, Start: 2}]
    - PartMarkEndTrack:
        - PartEndMarkAsset: {PartId: 1, Start: 1, IsNeedPause: false}
        - PartEndMarkAsset: {PartId: 2, Start: 3}
    - Track: {Clips: {Clip: {Start: 5, Duration: 1}}}
template Cut: {Director: {Timeline: TwoParts, PlayOnAwake: false}}
template RunOn: {Director: {Timeline: RunOn, PlayOnAwake: false}}
template Bare: {Director: {Timeline: NoParts, PlayOnAwake: false}}
)yaml";

constexpr const char* kCut = "Assets/Q7/Res/UI/Cut.prefab";
constexpr const char* kBare = "Assets/Q7/Res/UI/Bare.prefab";
constexpr const char* kRunOn = "Assets/Q7/Res/UI/RunOn.prefab";

class GuideTimelineTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        StartUi(kContent);
        // Subscribing follows Init, and TearDown goes the other way: the subscription is dropped
        // before DeInit, as its callback writes to a member of this fixture.
        Timelines.Init();
        m_Ends = Timelines.OnPartEnd().Subscribe([this](int32_t part) { Ends.push_back(part); });
    }

    void TearDown() override
    {
        m_Ends.Dispose();
        Timelines.DeInit();
        WindowTest::TearDown();
    }

    double Time() const { return Timelines.InPlayData()->PlayableDirector()->CurrentTime(); }

    GuideTimelineMgr& Timelines = GuideTimelineMgr::I();
    std::vector<int32_t> Ends;

private:
    engine::Disposable m_Ends;
};

TEST_F(GuideTimelineTest, APartEndsAtItsMarkEachTimeItIsPlayed)
{
    ASSERT_TRUE(Timelines.PlayGuideTimeLine(kCut, 1));
    // 1.5 s is past the end mark at 1, so a director that did not pause would stand near 1.5 and
    // fail the check against 1; the 0.05 leaves room for the frame that crosses the mark.
    RunFor(1.5);
    EXPECT_THAT(Ends, ElementsAre(1));
    EXPECT_NEAR(Time(), 1, 0.05);
    EXPECT_FALSE(Timelines.InPlayData()->PlayableDirector()->IsPlaying());

    // The same part again, on the same instance: its end is told again.
    const Ref<engine::Node> instance = Timelines.GetCurTimelineGo();
    ASSERT_TRUE(Timelines.PlayGuideTimeLine(kCut, 1));
    RunFor(1.5);
    EXPECT_EQ(Timelines.GetCurTimelineGo(), instance);
    EXPECT_THAT(Ends, ElementsAre(1, 1));
}

TEST_F(GuideTimelineTest, AnEndThatDoesNotPauseLetsTheTimelineRunOnAndAnUnknownPartPlaysNothing)
{
    ASSERT_TRUE(Timelines.PlayGuideTimeLine(kCut, 2));
    // No frame has run yet: the jump to part 2's start mark at 2 happens within the call.
    EXPECT_NEAR(Time(), 2, 0.05);
    // From 2 this reaches about 3.5, past the end mark at 3 and short of the clip that ends at 6,
    // so the director is still playing.
    RunFor(1.5);
    EXPECT_THAT(Ends, ElementsAre(2));
    EXPECT_TRUE(Timelines.InPlayData()->PlayableDirector()->IsPlaying());

    // The timeline has parts 1 and 2. Asking for 3 is refused, and the play data stays available
    // afterwards.
    EXPECT_FALSE(Timelines.PlayGuideTimeLine(kCut, 3));
    EXPECT_TRUE(Timelines.InPlayData());
}

TEST_F(GuideTimelineTest, APartWhoseEndTheTimelineRanThroughEndsWhenItIsPlayed)
{
    // Part 1 does not pause at its end, so the timeline runs on through part 2's end mark.
    ASSERT_TRUE(Timelines.PlayGuideTimeLine(kRunOn, 1));
    // From 0 this reaches about 4 and crosses both end marks, at 1 and 3. Part 2's mark is neither
    // told nor obeyed as a pause, because part 1 is the one being played.
    RunFor(4);
    EXPECT_THAT(Ends, ElementsAre(1));
    EXPECT_GT(Time(), 3);

    ASSERT_TRUE(Timelines.PlayGuideTimeLine(kRunOn, 2));
    // Playing part 2 goes back to its start at 2, so the mark at 3 is crossed a second time; now
    // it is told, and it pauses.
    RunFor(1.5);
    EXPECT_THAT(Ends, ElementsAre(1, 2));
    EXPECT_FALSE(Timelines.InPlayData()->PlayableDirector()->IsPlaying());
}

TEST_F(GuideTimelineTest, AnotherTimelineTakesThePlaceOfTheLoadedOne)
{
    ASSERT_TRUE(Timelines.PlayGuideTimeLine(kCut, 1));
    const Ref<engine::Node> first = Timelines.GetCurTimelineGo();
    // Without start marks there are no parts.
    EXPECT_FALSE(Timelines.PlayGuideTimeLine(kBare, 1));
    // The refused call still swapped the instances; a step is given for the old node to go before
    // its reference is tested.
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(Timelines.GetCurTimelineGo());

    Timelines.DestroyTimeLine();
    EXPECT_FALSE(Timelines.InPlayData());
}

TEST_F(GuideTimelineTest, AShakeClipTakesItsOwnCurveOnlyWhenCustomAndACustomOneWithoutACurveShakesAsAnExplosion)
{
    using ScriptCore::ShakeScheme;
    const Ref<engine::Node> cut = R::Load<engine::Node>(kCut);
    // Serves as a marker: it must come back for the custom shape and be ignored for the rumble,
    // though both clips carry it.
    const base::Curve flat = base::Curve::Constant(0, 1, 0);
    const struct
    {
        const char* name;
        CurveShape shape;
        bool ownCurve;
        base::Curve expected;
    } cases[] = {
        {"custom without a curve", CurveShape::Custom, false, *ShakeScheme::GetBuildinCurve(CurveShape::Explosion)},
        {"custom with its curve", CurveShape::Custom, true, flat},
        {"rumble with a curve", CurveShape::Rumble, true, *ShakeScheme::GetBuildinCurve(CurveShape::Rumble)},
    };
    for (const auto& c : cases) {
        CameraShakeAsset clip;
        clip.m_CurveShape = c.shape;
        if (c.ownCurve) {
            clip.m_CustomCurve = flat;
        }
        const Ptr<engine::ClipBehaviour> behaviour = clip.CreateBehaviour(*cut->GetComponent<engine::Director>());
        const auto* shake = dynamic_cast<const CameraShakePlayable*>(behaviour.Get());
        ASSERT_NE(shake, nullptr) << c.name;
        EXPECT_EQ(shake->m_AnimCurve, c.expected) << c.name;
        // Guards the comparison above, which two empty curves would pass as well.
        EXPECT_FALSE(shake->m_AnimCurve.keys.empty()) << c.name;
    }
}

TEST_F(GuideTimelineTest, ABubbleClipTellsOneDialogFromItsStartToItsEndAndNoneWithoutLines)
{
    engine::Director& director = *R::Load<engine::Node>(kCut)->GetComponent<engine::Director>();
    std::vector<Worker::TEventBubbleDialogStart> starts;
    std::vector<Worker::TEventBubbleDialogEnd> ends;
    QEL::EventMgr::I().RegisterEvent("test",
                                     [&](const Worker::TEventBubbleDialogStart& event) { starts.push_back(event); });
    QEL::EventMgr::I().RegisterEvent("test",
                                     [&](const Worker::TEventBubbleDialogEnd& event) { ends.push_back(event); });
    BubbleDialogClip clip;
    clip.m_ContentKeys = {"LC_first", "LC_second"};
    clip.m_WidgetCategory = WidgetCategory::Exploration;
    const Ptr<engine::ClipBehaviour> bubble = clip.CreateBehaviour(director);
    const Ref<engine::Node> worker = engine::Node::Create("Worker");

    bubble->OnPlay({.Binding = worker});
    bubble->OnPlay({.Binding = worker});
    ASSERT_EQ(starts.size(), 1U) << "a dialog starts once until it ends";
    EXPECT_GE(starts[0].DialogId, 0);
    EXPECT_EQ(starts[0].Binding, worker);
    EXPECT_EQ(starts[0].Contents.size(), 2U);
    EXPECT_EQ(starts[0].Category, WidgetCategory::Exploration);
    // Either callback can end the dialog. Here both arrive in turn, and the second finds it ended
    // already; further down OnGraphStop ends one on its own.
    bubble->OnPause({});
    bubble->OnGraphStop({});
    ASSERT_EQ(ends.size(), 1U) << "it ends once";
    EXPECT_EQ(ends[0].DialogId, starts[0].DialogId);
    EXPECT_EQ(ends[0].Binding, worker);

    // Played again it is a new dialog; bound to what is no node, it is bound to nothing.
    bubble->OnPlay({.Binding = New<engine::Director>()});
    ASSERT_EQ(starts.size(), 2U);
    EXPECT_FALSE(starts[1].Binding);
    bubble->OnGraphStop({});
    EXPECT_EQ(ends.size(), 2U);

    // Without content keys no dialog starts, so the pause has none to end and both counts stay at
    // 2.
    BubbleDialogClip silent;
    const Ptr<engine::ClipBehaviour> quiet = silent.CreateBehaviour(director);
    quiet->OnPlay({.Binding = worker});
    quiet->OnPause({});
    EXPECT_EQ(starts.size(), 2U);
    EXPECT_EQ(ends.size(), 2U);
}

TEST_F(GuideTimelineTest, ASoundClipStopsAtItsEndOnlyWhatItNamesAndASoundActionStopsNothing)
{
    QEL::SingletonConfig<QEL::AudioConfig>::Set(New<QEL::AudioConfig>());
    QEL::GameAudio::Init();
    engine::Director& director = *R::Load<engine::Node>(kCut)->GetComponent<engine::Director>();
    // Reads the names of the events posted so far, in order, so one comparison at the end covers
    // the four clips together.
    const auto posted = [] {
        std::vector<std::string> names;
        for (const engine::PostedAudioEvent& event : engine::Audio::PostedEvents()) {
            names.push_back(event.Name);
        }
        return names;
    };
    GameAudioClip storm;
    storm.m_AudioStartEvent = "storm_wind";
    storm.m_AudioStopEvent = "storm_wind_end";
    GameAudioClip lasting;
    lasting.m_AudioStartEvent = "sea_calm";
    GameAudioClip empty;
    GamePlayAudioAction bell;
    bell.m_AudioEvent = "ui_bell";
    // Each clip is played and ended twice, once through OnPause and once through OnGraphStop. The
    // storm gives Play, Stop, Play, Stop; the sea and the bell name no stop event and give two
    // Plays each; the empty clip gives nothing, which makes eight events.
    for (const engine::TimelineClip* clip : std::vector<const engine::TimelineClip*>{&storm, &lasting, &empty, &bell}) {
        const Ptr<engine::ClipBehaviour> behaviour = clip->CreateBehaviour(director);
        behaviour->OnPlay({});
        behaviour->OnPause({});
        behaviour->OnPlay({});
        behaviour->OnGraphStop({});
    }
    EXPECT_THAT(posted(),
                ElementsAre("Play_storm_wind", "Stop_storm_wind_end", "Play_storm_wind", "Stop_storm_wind_end",
                            "Play_sea_calm", "Play_sea_calm", "Play_ui_bell", "Play_ui_bell"));
}

} // namespace
} // namespace Q7::ScriptGame::Guide
