/*
 * Exercises push streams by collecting what subscribers hear in locals that the lambdas capture by
 * reference. A subject delivers inside OnNext, whereas timers and intervals deliver as the fixture
 * steps frames, so the timed tests subscribe first, then step and compare. Subscriptions end
 * through a disposable, a composite or the loss of an owner.
 */
#include "engine/loop/Time.h"
#include "engine/streams/CompositeDisposable.h"
#include "engine/streams/Subject.h"
#include "engine/streams/Timers.h"
#include "support/engine/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using StreamTest = test::EngineTest;

TEST_F(StreamTest, ACompositeIsUsableAfterAClearButNotAfterDisposal)
{
    Subject<int> subject;
    const Observable<int> stream = subject;
    CompositeDisposable composite;
    std::vector<int> heard;
    const auto listen = [&] { stream.Subscribe([&](int item) { heard.push_back(item); }).AddTo(composite); };

    listen();
    subject.OnNext(1);
    composite.Clear();
    subject.OnNext(2);
    listen();
    subject.OnNext(3);
    // A disposed composite ends at once whatever is added to it, so the third listener misses 4.
    composite.Dispose();
    listen();
    subject.OnNext(4);
    EXPECT_THAT(heard, ElementsAre(1, 3));
}

TEST_F(StreamTest, ASubscriberMayDisposeOfTheSubject)
{
    Subject<> subject;
    int later = 0;
    // Disposing in mid-delivery also keeps this very OnNext from reaching the second subscriber.
    const Disposable first = subject.Subscribe([&] { subject.Dispose(); });
    subject.Subscribe([&] { ++later; });
    subject.OnNext();
    subject.Subscribe([&] { ++later; });
    subject.OnNext();
    first.Dispose();
    EXPECT_EQ(later, 0);
}

TEST_F(StreamTest, ATimerFiresOnceAndNeverInTheFrameThatMadeIt)
{
    std::vector<int> frames;
    ObserveTimer(0).Subscribe([&] {
        frames.push_back(Time::FrameCount());
        // Made in frame 1, this timer waits for frame 2 even without a delay.
        ObserveTimer(0).Subscribe([&] { frames.push_back(Time::FrameCount()); });
    });
    ObserveTimer(0.03).Subscribe([] { ADD_FAILURE(); }).Dispose();
    EXPECT_TRUE(frames.empty());
    StepFrames(5);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST_F(StreamTest, AnIntervalKeepsItsBeatAndEndsWithItsOwner)
{
    Ptr<Object> owner = New<Object>();
    std::vector<std::int64_t> ticks;
    int frames = 0;
    ObserveInterval(1).Subscribe(owner, [&](std::int64_t index) { ticks.push_back(index); });
    ObserveInterval(0).Subscribe(owner, [&](std::int64_t) { ++frames; });

    Step(0.75f);
    EXPECT_TRUE(ticks.empty());
    // The total of 1.5 gives tick 0 and 2.0 gives tick 1: beats count from the start, not from the
    // last tick.
    Step(0.75f);
    Step(0.5f);
    EXPECT_THAT(ticks, ElementsAre(0, 1));
    // A step across many beats gives one tick, not ten.
    Step(10);
    owner = nullptr;
    Step();
    Step(10);
    EXPECT_THAT(ticks, ElementsAre(0, 1, 2));
    EXPECT_EQ(frames, 5);
}

} // namespace
} // namespace engine
