/*
 * Exercises the event bus, which keeps handlers by event type, listener and optional sender, and
 * calls them when an event is fired. The fixture's Listen registers handlers that append their
 * names to one string, and Fire returns that string, so a test reads the calling order directly.
 * Much of the attention goes to changes made from inside a handler, to listeners whose object is
 * gone, and to handlers that throw. The last test covers the separate kind of handler that may
 * alter the event and answer true or false.
 */
#include "core/events/EventMgr.h"

#include "support/base/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace QEL {
namespace {

struct TEventPing
{
    int Value = 0;
};

struct TEventPong
{};

class Bus : public testing::Test
{
protected:
    // The bus is the program's one instance: what a test registers, capturing itself, must end with the test.
    void SetUp() override { Events.Init(); }
    void TearDown() override { Events.Init(); }

    /// The listener writes its name when it is called, then does `more`.
    void Listen(const char* name, std::function<void()> more = {}, const ListenerKey& sender = {})
    {
        // The name is written before `more` runs, so a handler that throws or unregisters itself
        // still leaves its trace.
        const auto handler = [this, name, more] {
            Calls += name;
            if (more) {
                more();
            }
        };
        Events.RegisterEvent<TEventPing>(name, handler, sender);
    }

    std::string Fire(const EventSender& sender = {})
    {
        // Cleared first, so the result covers this raise alone.
        Calls.clear();
        Events.FireEvent(sender, TEventPing{});
        return Calls;
    }

    EventMgr& Events = EventMgr::I();
    std::string Calls;
};

// A listener with methods. Destroy marks it as gone while a Ptr still holds it, so a test can read
// Sum afterwards.
struct Counter : Object
{
    void OnPing(const TEventPing& event) { Sum += event.Value; }
    void Bump() { ++Sum; }
    void Destroy() { MarkDestroyed(); }
    int Sum = 0;
};

TEST_F(Bus, CallsTheSendersListenersThenTheGlobalOnesNewestFirst)
{
    Listen("s", {}, "Server");
    Listen("a");
    Listen("b");
    // Registering a name again replaces its handler but keeps its place: a still comes after b.
    Listen("a", [this] { Calls += "!"; });

    EXPECT_EQ(Fire("Server"), "sba!");
    EXPECT_EQ(Fire("Other"), "ba!");
    // With the bus itself as the sender the global listeners run twice, once as the sender's and
    // once as the global ones.
    EXPECT_EQ(Fire(&Events), "ba!ba!");

    // Neither of these two calls matches a registration, one by its sender and the other by its
    // event type, so s and a stay.
    Events.UnregisterEvent("s", "Other");
    Events.UnregisterEvent<TEventPong>("a");
    Events.UnregisterEvent<TEventPing>("b");
    EXPECT_EQ(Fire("Server"), "sa!");
    Events.UnregisterEvent("s", "Server");
    // Without an event type or a sender, the name is removed from the global listeners.
    Events.UnregisterEvent("a");
    EXPECT_EQ(Fire("Server"), "");
}

TEST_F(Bus, APassGoesOnAfterAListenerRemovesItself)
{
    Listen("a");
    Listen("b", [this] { Events.UnregisterEvent("b"); });
    Listen("c");
    EXPECT_EQ(Fire(), "cba");
    EXPECT_EQ(Fire(), "ca");
}

TEST_F(Bus, ChangesDuringAPassApplyToThoseNotYetReached)
{
    Listen("a");
    Listen("b");
    // The pass runs c, b, a. The new d has to wait for the next raise, b is removed before its
    // turn, and a is reached with its new handler. By registering c again, the handler replaces
    // itself while it is running.
    Listen("c", [this] {
        Listen("d");
        Listen("c");
        Events.UnregisterEvent("b");
        Listen("a", [this] { Calls += "!"; });
    });
    EXPECT_EQ(Fire(), "ca!");
    EXPECT_EQ(Fire(), "dca!");
}

TEST_F(Bus, ListenersAddedDuringARaiseWaitWhileThoseBeforeThemStillHearIt)
{
    // Enough new listeners to make the table move its entries while the raise is halfway through it.
    Listen("a");
    Listen("b", [this] {
        for (int i = 0; i < 200; ++i) {
            Events.RegisterEvent<TEventPing>("new" + std::to_string(i), [this] { Calls += "+"; });
        }
        Events.UnregisterEvent("a");
        // c has already had its turn in this pass, so registering it again must not call it twice.
        Listen("c");
    });
    Listen("c");
    EXPECT_EQ(Fire(), "cb");
    // The new ones come first as the newest. b then registers the same 200 names again, which
    // replaces them, so the count stays at 200 plus b and c.
    EXPECT_EQ(Fire(), std::string(200, '+') + "cb");
    EXPECT_EQ(Events.ListenerCount(), 202);
}

TEST_F(Bus, ASenderReachesItsListenersHoweverItIsNamed)
{
    const Ptr<Counter> sender = New<Counter>();
    Listen("s", {}, sender);
    Listen("g");
    EXPECT_EQ(Fire(sender), "sg");
    EXPECT_EQ(Fire(sender.Get()), "sg");
    EXPECT_EQ(Fire(Ref<Counter>(sender)), "sg");
    EXPECT_EQ(Fire(ListenerKey(sender)), "sg");

    // An object that nobody ever observed cannot be a sender of any table.
    Counter unseen;
    EXPECT_EQ(Fire(&unseen), "g");
    const Ptr<Counter> other = New<Counter>();
    Listen("o", {}, other);
    // Repeated now that a second sender has listeners, so that an unknown object is not mistaken
    // for one of them.
    EXPECT_EQ(Fire(&unseen), "g");
    EXPECT_EQ(Fire(other), "og");
}

TEST_F(Bus, MayBeInitialisedAgainFromInsideAHandler)
{
    Listen("a");
    // Init drops the handler that is running. The pass must end there without reaching a.
    Listen("b", [this] { Events.Init(); });
    EXPECT_EQ(Fire(), "b");
    EXPECT_EQ(Fire(), "");
}

TEST_F(Bus, AFailingListenerIsLoggedAndTheOthersRun)
{
    Listen("a");
    Listen("b", [] { throw std::runtime_error("boom"); });
    test::ExpectError("TEventPing) invoke failed");
    EXPECT_EQ(Fire(), "ba");
}

TEST_F(Bus, MethodsHearTheirEventUntilTheirObjectIsGone)
{
    const Ptr<Counter> counter = New<Counter>();
    Events.RegisterEvent(counter, &Counter::OnPing);
    // OnPing's parameter tells the event type, but Bump takes none, so the type has to be named.
    Events.RegisterEvent<TEventPong>(counter.Get(), &Counter::Bump);
    Events.FireEvent(nullptr, TEventPing{10});
    Events.FireEvent<TEventPong>(counter);
    // 10 from the ping and 1 from the pong, which reaches the listener whatever the sender.
    EXPECT_EQ(counter->Sum, 11);

    counter->Destroy();
    Events.FireEvent(nullptr, TEventPing{10});
    EXPECT_EQ(counter->Sum, 11);
}

// Takes up space as the first base, so that Hearing does not start at the address of the whole
// object.
struct Padding
{
    virtual ~Padding() = default;
    std::int64_t Bytes[3] = {};
};

struct Hearing : Object
{
    virtual void OnPing(const TEventPing& event) { Heard += "base" + std::to_string(event.Value); }
    std::string Heard;
};

/// The method's class lies behind another base, so that reaching it from the listener moves the pointer.
struct Overriding : Padding, Hearing
{
    void OnPing(const TEventPing& event) override { Heard += "override" + std::to_string(event.Value); }
    void Fail(const TEventPing&) { throw std::runtime_error("boom"); }
};

TEST_F(Bus, FunctionsOfAListenerThatIsGoneAreNotCalledAndAreDropped)
{
    const Ptr<Counter> counter = New<Counter>();
    Events.RegisterEvent<TEventPing>(counter, [&] { Calls += "counter"; });
    Listen("named");
    EXPECT_EQ(Fire(), "namedcounter");
    EXPECT_EQ(Events.ListenerCount(), 2);

    counter->Destroy();
    // The raise that finds the listener gone also drops its handler, so the count falls to 1.
    EXPECT_EQ(Fire(), "named");
    EXPECT_EQ(Events.ListenerCount(), 1);
}

TEST_F(Bus, MethodsReachTheirObjectThroughBasesAndOverrides)
{
    const Ptr<Overriding> derived = New<Overriding>();
    const Ptr<Hearing> plain = New<Hearing>();
    Events.RegisterEvent(derived.Get(), &Hearing::OnPing);
    Events.RegisterEvent(plain, &Hearing::OnPing);
    const Ptr<Overriding> failing = New<Overriding>();
    // Registered last and so called first: its failure must not keep the event from the other two.
    Events.RegisterEvent(failing.Get(), &Overriding::Fail);

    test::ExpectError("TEventPing) invoke failed");
    Events.FireEvent(nullptr, TEventPing{7});
    EXPECT_EQ(derived->Heard, "override7");
    EXPECT_EQ(plain->Heard, "base7");
}

TEST_F(Bus, CountsItsHandlersUntilTheyAreRemovedOrARaiseDropsThoseOfGoneListeners)
{
    EXPECT_EQ(Events.ListenerCount(), 0);
    Listen("a");
    Listen("b");
    Listen("c", {}, "sender");
    Listen("a");
    EXPECT_EQ(Events.ListenerCount(), 3);
    Events.UnregisterEvent<TEventPing>("b");
    EXPECT_EQ(Events.ListenerCount(), 2);

    const Ptr<Counter> counter = New<Counter>();
    Events.RegisterEvent(counter, &Counter::OnPing);
    Events.RegisterEvent<TEventPong>(counter.Get(), &Counter::Bump);
    EXPECT_EQ(Events.ListenerCount(), 4);
    counter->Destroy();
    // Destroying the listener alone removes nothing. The ping below drops its ping handler, while
    // the pong handler stays until that event is raised.
    EXPECT_EQ(Events.ListenerCount(), 4);
    Events.FireEvent(nullptr, TEventPing{});
    EXPECT_EQ(Events.ListenerCount(), 3);

    Events.Init();
    EXPECT_EQ(Events.ListenerCount(), 0);
}

TEST_F(Bus, RefHandlersChangeTheEventAndAFailureEndsTheRaise)
{
    const auto append = [](int digit, bool answer) {
        return [=](TEventPing& event) {
            event.Value = event.Value * 10 + digit;
            return answer;
        };
    };
    Listen("plain");
    Events.RegisterEvent("a", append(1, false));
    Events.RegisterEvent("b", append(2, true));
    Events.RegisterEvent("c", append(3, false));

    TEventPing event;
    // The newest goes first: 0 becomes 3, then 32, then 321. One true among the answers is enough,
    // even though a answers false last.
    EXPECT_TRUE(Events.FireEventRef(nullptr, event));
    EXPECT_EQ(event.Value, 321);
    // The two kinds of handler are kept apart: FireEventRef skips "plain", and Fire skips the
    // others.
    EXPECT_EQ(Calls, "");
    EXPECT_EQ(Fire(), "plain");

    Events.RegisterEvent("c", append(3, true));
    Events.RegisterEvent("b", [](TEventPing&) -> bool { throw std::runtime_error("boom"); });
    test::ExpectError("[FireEventRef] desc: Event (");
    event = {};
    // c sets 3 and answers true, then b throws. The raise stops before a, and its result is false
    // in spite of c's answer.
    EXPECT_FALSE(Events.FireEventRef(nullptr, event));
    EXPECT_EQ(event.Value, 3);
}

} // namespace
} // namespace QEL
