/*
 * Checks sub-panels inside windows and the views that bind members to nodes. Panels are declared
 * in a window's constructor or made later, and each logs its hooks, so the tests can compare how
 * it follows its window through refresh, show, hide and destruction. Other tests break something
 * on purpose, such as a load, a node or a component, and expect the window to stay usable and the
 * fault to be reported. The last one runs the check that lists such mismatches without opening a
 * window.
 */
#include "SampleWindows.h"
#include "core/resource/ResourceMgr.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/graphics/Image.h"
#include "support/base/ExpectedErrors.h"
#include "support/ui/ViewChecks.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/view/UILoopListItemWidget.h"

namespace test::windows {
namespace {

struct PanelView : UIView
{
    PanelView() : UIView("Panel") {}

    // An empty path binds the root of the template itself.
    UIBind<Node> GoRoot{this, ""};
    UIClick OnBtnClick{this, "Btn"};
};

struct Panel : UIContainerOf<PanelView, NoteData>
{
    void OnLoad(const Ptr<UIData>&) override { Calls.push_back("load in " + V->GoRoot->Name); }
    void OnShown(const Ptr<UIData>&) override { Calls.emplace_back("shown"); }
    void OnHidden() override { Calls.emplace_back("hidden"); }
    void OnDestroyed() override { Calls.emplace_back("destroyed"); }

    void OnRefresh(const Ptr<UIData>& data) override
    {
        // The base stores the data first, so GetData returns the new one below. Without data the
        // next line fails on the null pointer before it logs anything, which one of the tests
        // relies on.
        UIContainer::OnRefresh(data);
        Calls.push_back("refresh " + GetData()->Message);
    }

    void OnRegisterEvents() override
    {
        EventMgr::I().RegisterEvent<TEventTide>(this, [this] { Calls.emplace_back("tide"); });
    }

    Lines Calls;
};

// Panels are looked up by type, so a second one in the same window needs a type of its own.
struct LazyPanel : Panel
{};

struct MissingView : UIView
{
    MissingView() : UIView("NoSuchPanel") {}
};

/// A panel whose template is not in the content.
struct MissingPanel : UIContainerOf<MissingView>
{
    void OnLoad(const Ptr<UIData>&) override { ++Loads; }

    // Static because the call that makes this panel throws, so the test never holds an instance to
    // ask.
    static inline int Loads = 0;
};

struct UIHost : UINote
{
    UIHost()
    {
        // The flag makes the panel lazy: it is not loaded along with the window. Both panels share
        // the one slot.
        RegisterContainer<LazyPanel>("Slot", true);
        RegisterContainer<Panel>("Slot");
    }
};

class UIContainerTest : public SampleWindowsTest
{
protected:
    /// The first hook has the instance's name in it.
    static Lines After(const Ptr<Panel>& panel)
    {
        EXPECT_THAT(panel->Calls.at(0), testing::StartsWith("load in Panel"));
        return {panel->Calls.begin() + 1, panel->Calls.end()};
    }
};

TEST_F(UIContainerTest, ADeclaredPanelFollowsItsWindowAndALazyOneWaitsForItsUse)
{
    const Ptr<UIHost> host = Open<UIHost>(Saying("ebb"));
    const Ptr<Panel> panel = host->Container<Panel>();
    // Passing false looks the panel up without loading it, as the check of IsLoaded confirms.
    const Ptr<LazyPanel> lazy = host->Container<LazyPanel>(false);
    EXPECT_EQ(panel->Root()->Parent(), host->GetChild("Slot"));
    EXPECT_FALSE(lazy->IsLoaded());

    host->EnableContainer<LazyPanel>(true);
    host->EnableContainer<Panel>(false);
    EXPECT_FALSE(panel->Root()->ActiveSelf());
    EventMgr::I().FireEvent(nullptr, TEventTide{});
    WndMgr::DeInit();

    // The first "hidden" comes from disabling the panel, the second from closing the window. There
    // is no "tide" because the panel was already disabled when the event was fired.
    EXPECT_EQ(After(panel), (Lines{"refresh ebb", "shown", "hidden", "hidden", "destroyed"}));
    // The lazy panel starts with "shown" once it is enabled, hears the tide, and is taken down
    // with the window.
    EXPECT_EQ(After(lazy), (Lines{"shown", "tide", "hidden", "destroyed"}));
    EXPECT_FALSE(panel->V);
}

TEST_F(UIContainerTest, APanelThatThrowsDoesNotStopItsWindow)
{
    ExpectError("NullReference");
    // Opened without data, so the panel's refresh throws. The panel still gets its "shown", and
    // the window opens.
    const Ptr<UIHost> host = Open<UIHost>();
    EXPECT_EQ(After(host->Container<Panel>()), Lines{"shown"});
}

TEST_F(UIContainerTest, APanelWhoseLoadThrowsStaysUnboundAndTheWindowStillOpens)
{
    struct FailingLoads : MemoryResources
    {
        Task<Ptr<Object>> LoadResourceAsync(std::string, const std::type_info*) override
        {
            // Waiting a frame first makes the failure come out of a resumed task and not straight
            // from the call.
            co_await NextFrame();
            throw std::runtime_error("the bundle is torn");
        }
    };
    const Ptr<NoteData> data = Saying("ebb");
    // The window's object is loaded while loading still works and is handed over with the data.
    // Only then is the failing loader installed, so the panel is what fails. Clearing the blur
    // path keeps the window from asking for that asset.
    data->gameObject = ResourceMgr::LoadGameObject(UIWnd::GetUIPrefabPath("Note"));
    UIWnd::OnGetBlurAssetPath = nullptr;
    ResourceMgr::Install(std::make_shared<FailingLoads>());

    ExpectError("the bundle is torn");
    const Ptr<UIHost> host = Open<UIHost>(data);
    EXPECT_EQ(host->gameObject, data->gameObject);
    EXPECT_FALSE(host->Container<Panel>()->IsLoaded());
}

TEST_F(UIContainerTest, PanelsMadeLaterJoinTheWindowOrStayFree)
{
    MissingPanel::Loads = 0;
    const Ptr<UINote> note = Open<UINote>(Saying("ebb"));
    const Ref<ScrollRectFilter> filter = note->gameObject->AddComponent<ScrollRectFilter>();
    EXPECT_TRUE(note->AddContainer<LazyPanel>("Slot"));
    const Ptr<Panel> added = note->Container<LazyPanel>();
    // The second argument decides whether the panel joins the window. Either way it begins hidden,
    // but only the joined one is refreshed when the window gets new data.
    const Ptr<Panel> free = note->CreatContainer<Panel>("Slot", false, filter);
    const Ptr<Panel> joined = note->CreatContainer<Panel>("Slot", true);
    EXPECT_FALSE(free->Root()->ActiveSelf());
    // The search has to include inactive nodes, since the free panel is switched off.
    EXPECT_EQ(free->Root()->GetComponentInChildren<EventTriggerListener>(true)->SRFilter, filter);
    EXPECT_THROW(note->CreatContainer<Panel>("Nowhere"), NullReference);
    ExpectError("asset not exist: Assets/Q7/Res/UI/NoSuchPanel.prefab");
    ExpectError("BindGameObject root is null! path:NoSuchPanel");
    EXPECT_THROW(note->CreatContainer<MissingPanel>("Slot"), NullReference);
    // OnLoad was reached once although the template is missing and the call as a whole threw.
    EXPECT_EQ(MissingPanel::Loads, 1);

    // The note is already open, so this passes new data to the same window and through it to the
    // panels that belong to it.
    WndMgr::Show<UINote>(Saying("flood"));
    EXPECT_EQ(After(added), (Lines{"refresh ebb", "shown", "refresh flood"}));
    EXPECT_EQ(After(joined), (Lines{"hidden", "refresh flood"}));
    EXPECT_EQ(After(free), Lines{"hidden"});
}

struct FaultyView : UILoopListItemWidget
{
    FaultyView() : UILoopListItemWidget("Panel") {}

    // Four of these members cannot be bound: there is no node Missing or Gone, Btn carries no
    // Text, and the root has no listener. Picture and the clicks on Btn and Tap are sound and must
    // work in spite of the others.
    UIBind<Node> GoMissing{this, "Missing"};
    UIBind<Text> NoText{this, "Btn"};
    UIBind<Image> Picture{this, "Btn"};
    UIClick OnRootClick{this, ""};
    UIClick OnBtnClick{this, "Btn"};
    UIClick OnTapClick{this, "Tap"};
    UIClick OnGoneClick{this, "Gone"};
};

TEST_F(UIContainerTest, AViewBindsWhatThereIsAndClicksReachTheHandlerOfTheMoment)
{
    const Ptr<UINote> note = Open<UINote>();
    const Ptr<FaultyView> view = New<FaultyView>();
    // A tap without its node, or without a listener on it, is a fault of the template.
    test::ExpectError("Component EventTriggerListener not found");
    view->Load();
    view->Root->SetParent(note->GetChild("Slot"), false);
    // The view is already bound by Load. Binding it again to another object must change nothing,
    // so the faults below are counted for one pass only.
    view->BindGameObject(note->gameObject);
    EXPECT_EQ(Log.Count("Not Exist: Node -> Missing"), 1);
    EXPECT_EQ(test::CountErrors("Component EventTriggerListener not found"), 2);
    EXPECT_FALSE(view->NoText);

    int clicks = 0;
    Player.Tap(view->Picture->GetNode());
    // The first tap found no handler and was lost. The handler is looked up when the tap comes, so
    // one assigned after binding gets the second tap, and the count is 1.
    view->OnBtnClick = [&] { ++clicks; };
    Player.Tap(view->Picture->GetNode());
    EXPECT_EQ(clicks, 1);

    int taps = 0;
    view->OnTapClick = [&] { ++taps; };
    // The button is switched off so that it cannot take the tap meant for the node Tap.
    view->Picture->GetNode()->SetActive(false);
    Player.Tap("UINote", "Slot/Panel/Tap");
    Step();
    EXPECT_EQ(taps, 1);
}

struct HalfPrivateView : UIView
{
    HalfPrivateView() : UIView("Panel") {}

    UIBind<Node> GoBtn{this, "Btn"};
    // Each pair of members points at the same node and differs only in access, so any difference
    // in the results comes from access alone.
    UIBind<Node> GoHidden{this, "Btn", true, Access::NonPublic};
    UIClick OnBtnClick{this, "Btn"};
    UIClick OnHiddenClick{this, "Btn", EventTriggerType::Click, Access::NonPublic};
};

TEST_F(UIContainerTest, AViewBindsItsPublicMembersOnlyAndTheBinderTakesEitherSideAndEitherPass)
{
    const Ptr<UINote> note = Open<UINote>();
    const Ptr<HalfPrivateView> view = New<HalfPrivateView>();
    view->Load();
    int publicClicks = 0;
    int hiddenClicks = 0;
    view->OnBtnClick = [&] { ++publicClicks; };
    view->OnHiddenClick = [&] { ++hiddenClicks; };
    const Ref<Node> btn = view->Root->Find("Btn");
    view->Root->SetParent(note->GetChild("Slot"), false);
    EXPECT_EQ(view->GoBtn.Get(), btn.Get());
    EXPECT_FALSE(view->GoHidden);
    Player.Tap(btn);
    EXPECT_EQ(std::pair(publicClicks, hiddenClicks), std::pair(1, 0));

    // The binder's own default is the other side; and its field pass connects no click.
    UIBinder::BindObject(view.Get(), view->Root, true);
    // The field pass has now bound the hidden node, yet the tap still raises only the public
    // count. After the full bind the next tap raises both, from (2, 0) to (3, 1), which also shows
    // that the public click was not connected twice.
    EXPECT_EQ(view->GoHidden.Get(), btn.Get());
    Player.Tap(btn);
    EXPECT_EQ(std::pair(publicClicks, hiddenClicks), std::pair(2, 0));
    UIBinder::Bind(view.Get(), view->Root);
    Player.Tap(btn);
    EXPECT_EQ(std::pair(publicClicks, hiddenClicks), std::pair(3, 1));
}

TEST_F(UIContainerTest, TheViewCheckNamesEveryMismatch)
{
    struct UIMisplaced : UIPlain
    {
        // The Plain template has no Slot, so this window must be reported.
        UIMisplaced() { RegisterContainer<Panel>("Slot"); }
    };
    struct LostView : UIView
    {
        LostView() : UIView("Lost") {}
    };
    WndRegistry::Register<UIHost, Panel>();
    // Sound types give an empty list, so whatever is found after the next registration belongs to
    // the three faulty types.
    EXPECT_EQ(FindViewFaults(), Lines{});

    WndRegistry::Register<UIMisplaced, FaultyView, LostView>();
    // The whole list is compared, so its order counts too: faults come in the order the types were
    // registered, and within a view in the order of its members.
    EXPECT_EQ(FindViewFaults(), (Lines{R"(Plain: no node "Slot" for a sub-panel)", R"(Panel: no node "Missing")",
                                       R"(Panel: no Text on "Btn")", R"(Panel: no EventTriggerListener on "")",
                                       R"(Panel: no node "Gone")", "Lost: no such template"}));
}

} // namespace
} // namespace test::windows
