/*
 * Tests a container that makes and keeps objects by type, and a UI manager that opens, closes and
 * stacks panels with presenters taken from it. Factories are defined once for the suite; each test
 * then gets a fresh container, with the clock interface mapped to its class, and a manager built
 * on that container. Presenters write their callbacks to one global list, so a test can compare
 * the exact order of calls. Resolving a presenter after the manager opened it yields the same
 * object, which is how the tests reach its view.
 */
#include "devtools/uxml/Container.h"
#include "devtools/uxml/UxmlBaseView.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace QEL::Uxml {
namespace {

using base::New;
using base::Ptr;
using testing::ElementsAre;

/// What the presenters and their services did, in order.
std::vector<std::string> g_Calls;

class IClock
{
public:
    virtual ~IClock() = default;
};

// It is disposable so that the container's disposal shows in the log. The entry carries no name,
// so two clocks can be told apart only by their place in the list.
class Clock final : public base::Object, public IClock, public IDisposable
{
public:
    void Dispose() override { g_Calls.push_back("clock disposed"); }
};

// The view is its own element, so the address that Element() gives can be compared directly with
// the children of the document's root.
class PlainView : public engine::document::VisualElement, public IUxmlUIContract::IView
{
public:
    engine::document::VisualElement& Element() override { return *this; }
};

// Each presenter needs a view type of its own: the container keeps one object per requested type,
// so a shared type would put both presenters on the same element.
class FirstView final : public PlainView
{};

class SecondView final : public PlainView
{};

/// A presenter that logs its life; the two kinds below share one clock through the interface.
class LoggedPanel : public UxmlBasePanel
{
public:
    LoggedPanel(std::string name, Ptr<IUxmlUIContract::IView> view, Ptr<IClock> clock)
        : UxmlBasePanel(std::move(view)), Clock(std::move(clock)), m_Name(std::move(name))
    {}

    // Not an override: the page comes from the arguments given to the manager's Open, and an Open
    // without arguments logs page 0.
    void OnOpen(int page = 0) { g_Calls.push_back(m_Name + " OnOpen " + std::to_string(page)); }

    // Public so that a test can check that both presenters were given the same clock.
    Ptr<IClock> Clock;

protected:
    void OnDispose() override { g_Calls.push_back(m_Name + " OnDispose"); }
    void OnInit() override { g_Calls.push_back(m_Name + " OnInit"); }
    void RegisterListener() override { g_Calls.push_back(m_Name + " RegisterListener"); }
    void UnRegisterListener() override { g_Calls.push_back(m_Name + " UnRegisterListener"); }
    void OnClose() override { g_Calls.push_back(m_Name + " OnClose"); }

private:
    std::string m_Name;
};

class FirstPresenter final : public LoggedPanel
{
public:
    using LoggedPanel::LoggedPanel;
};

class SecondPresenter final : public LoggedPanel
{
public:
    using LoggedPanel::LoggedPanel;
};

class Loop final : public base::Object
{};

class Failing final : public base::Object
{};

// The factory takes the view and the clock from the container that is making the presenter, so
// both exist before the presenter does. That is why a clock comes ahead of its first user in the
// order of disposal.
template <class T, class View>
void DefinePresenter(const std::string& name)
{
    // The name is captured by copy because the factory runs long after this call has returned.
    Container::Define<T>(
        [name](Container& container) { return New<T>(name, container.Resolve<View>(), container.Resolve<IClock>()); });
}

class UxmlTest : public test::EngineTest
{
protected:
    static void SetUpTestSuite()
    {
        Container::Define<Clock>([](Container&) { return New<Clock>(); });
        Container::Define<PlainView>([](Container&) { return New<PlainView>(); });
        Container::Define<FirstView>([](Container&) { return New<FirstView>(); });
        Container::Define<SecondView>([](Container&) { return New<SecondView>(); });
        // Asks for its own type before it has returned, so the second request arrives while the
        // first is unfinished. The container answers with std::logic_error instead of recursing
        // without end.
        Container::Define<Loop>([](Container& container) {
            container.Resolve<Loop>();
            return New<Loop>();
        });
        // The return type is spelled out because a body that only throws would be deduced to
        // return void.
        Container::Define<Failing>([](Container&) -> Ptr<Failing> { throw std::runtime_error("no clock today"); });
        DefinePresenter<FirstPresenter, FirstView>("first");
        DefinePresenter<SecondPresenter, SecondView>("second");
    }

    void SetUp() override
    {
        // The list is global and the previous test's teardown may still have added to it.
        g_Calls.clear();
        Objects = New<Container>();
        // This mapping belongs to the one container, so it is made again for each test, unlike the
        // factories above.
        Objects->RegisterType<IClock, Clock>();
        Manager = New<UxmlUIManager>(Objects);
    }

    void TearDown() override
    {
        // The manager goes before the container it was built on, and the engine's own teardown
        // runs last.
        Manager->Dispose();
        Objects->Dispose();
        EngineTest::TearDown();
    }

    /// The panels on the document, from the bottom up.
    std::vector<engine::document::VisualElement*> Shown() const
    {
        std::vector<engine::document::VisualElement*> shown;
        for (const auto& child : Manager->Document()->RootVisualElement().Children()) {
            shown.push_back(child.Get());
        }
        return shown;
    }

    // Only for a presenter that is not yet disposed: disposal empties View, and this dereferences
    // it.
    engine::document::VisualElement* ViewOf(const Ptr<LoggedPanel>& presenter) const
    {
        return &presenter->View->Element();
    }

    Ptr<Container> Objects;
    Ptr<UxmlUIManager> Manager;
};

TEST_F(UxmlTest, TheContainerKeepsOneObjectPerRequestAndAnswersForItselfWithoutKeepingItself)
{
    const Ptr<FirstPresenter> first = Objects->Resolve<FirstPresenter>();
    const Ptr<SecondPresenter> second = Objects->Resolve<SecondPresenter>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Objects->Resolve<FirstPresenter>(), first);
    // Both asked for the interface, and share the one clock; the class asked for as itself is another object.
    EXPECT_EQ(first->Clock, second->Clock);
    EXPECT_TRUE(first->Clock.As<Clock>());
    // The interface and the class are separate requests with an object each, so this makes a
    // second clock, after both presenters.
    EXPECT_NE(Objects->Resolve<Clock>(), first->Clock);
    EXPECT_EQ(Objects->Resolve<Container>(), Objects);

    // Only what it made is disposed, in the order it was made: the container is none of it.
    Objects->Dispose();
    // The order follows the requests above: the shared clock made for the first presenter, that
    // presenter, the second one, which reused the clock, and last the clock asked for by its
    // class.
    EXPECT_THAT(g_Calls, ElementsAre("clock disposed", "first OnDispose", "second OnDispose", "clock disposed"));
    // The test's own pointer keeps the presenter alive, but its view has been let go.
    EXPECT_FALSE(first->View);
}

TEST_F(UxmlTest, WhatTheContainerCannotMakeIsLoggedAtEveryRequestAndWhatItMayNotMakeIsThrown)
{
    std::vector<std::string> heard;
    const base::LogListener listener([&](const base::LogMessage& message) { heard.emplace_back(message.Text); });
    // Registering the class for itself does not make it answer for the IView interface, so the
    // requests below still find nothing and return null.
    Objects->RegisterType<PlainView, PlainView>();
    EXPECT_FALSE(Objects->Resolve<IUxmlUIContract::IView>());
    EXPECT_FALSE(Objects->Resolve<IUxmlUIContract::IView>());
    EXPECT_THAT(heard, ElementsAre("Gm容器解析,IView 没有构造函数,请检查代码是否被裁剪",
                                   "Gm容器解析,IView 没有构造函数,请检查代码是否被裁剪"));
    // SetUp has already mapped IClock, and a second mapping is refused. The inner parentheses keep
    // the comma between the template arguments from splitting the macro's arguments.
    EXPECT_THROW((Objects->RegisterType<IClock, Clock>()), std::invalid_argument);
    EXPECT_THROW(Objects->Resolve<Failing>(), std::runtime_error);
    EXPECT_THROW(Objects->Resolve<Loop>(), std::logic_error);
}

TEST_F(UxmlTest, APanelOpensOnceClosesAndComesBackAsTheSamePresenterAfterItWasForgotten)
{
    Manager->Open<FirstPresenter>(3);
    // Opening an open panel does nothing: page 4 never reaches OnOpen.
    Manager->Open<FirstPresenter>(4);
    EXPECT_TRUE(Manager->IsOpened<FirstPresenter>());
    EXPECT_THAT(g_Calls, ElementsAre("first OnInit", "first RegisterListener", "first OnOpen 3"));
    const Ptr<FirstPresenter> first = Objects->Resolve<FirstPresenter>();
    EXPECT_THAT(Shown(), ElementsAre(ViewOf(first)));

    // A panel that never opened closes as nothing.
    g_Calls.clear();
    Manager->Close<SecondPresenter>(true);
    Manager->Close("NoSuchPresenter", false);
    EXPECT_TRUE(g_Calls.empty());

    // With true the manager forgets the presenter, so the next Open runs OnInit again. The
    // container still holds the object, so it is the same one and no OnDispose is logged.
    Manager->Close<FirstPresenter>(true);
    EXPECT_FALSE(Manager->IsOpened<FirstPresenter>());
    EXPECT_TRUE(Shown().empty());
    Manager->Open<FirstPresenter>();
    EXPECT_EQ(Objects->Resolve<FirstPresenter>(), first);
    EXPECT_THAT(g_Calls, ElementsAre("first UnRegisterListener", "first OnClose", "first OnInit",
                                     "first RegisterListener", "first OnOpen 0"));

    // A closed panel that is kept is opened again without a second OnInit.
    g_Calls.clear();
    Manager->Close<FirstPresenter>(false);
    Manager->Open<FirstPresenter>(1);
    EXPECT_THAT(g_Calls,
                ElementsAre("first UnRegisterListener", "first OnClose", "first RegisterListener", "first OnOpen 1"));
}

TEST_F(UxmlTest, ThePanelPutOnTopDrawsAboveTheOthersAndTheOnlyOneStaysWhereItIs)
{
    Manager->Open<FirstPresenter>();
    const Ptr<FirstPresenter> first = Objects->Resolve<FirstPresenter>();
    Manager->SetOrderIndexToTop<FirstPresenter>();
    EXPECT_THAT(Shown(), ElementsAre(ViewOf(first)));

    Manager->Open<SecondPresenter>();
    const Ptr<SecondPresenter> second = Objects->Resolve<SecondPresenter>();
    EXPECT_THAT(Shown(), ElementsAre(ViewOf(first), ViewOf(second)));
    // Moves the first panel to the end of the root's children, which is the top; asking again
    // while it is there changes nothing.
    Manager->SetOrderIndexToTop<FirstPresenter>();
    EXPECT_THAT(Shown(), ElementsAre(ViewOf(second), ViewOf(first)));
    Manager->SetOrderIndexToTop<FirstPresenter>();
    EXPECT_THAT(Shown(), ElementsAre(ViewOf(second), ViewOf(first)));

    Manager->CloseAll(false);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Manager->IsOpened<FirstPresenter>() || Manager->IsOpened<SecondPresenter>());
}

TEST_F(UxmlTest, AViewWithoutItsTemplateIsAnEmptyElementAndSaysSo)
{
    std::vector<std::string> heard;
    const base::LogListener listener([&](const base::LogMessage& message) { heard.emplace_back(message.Text); });
    // The message is logged during construction, which still succeeds; a query on the childless
    // view then gives null.
    const Ptr<UxmlBaseView> view = New<UxmlBaseView>("NoSuchPanel");
    EXPECT_THAT(heard, ElementsAre("NoSuchPanel：UXml加载路径错误"));
    EXPECT_EQ(view->ChildCount(), 0);
    EXPECT_FALSE(view->Q("Title"));
}

} // namespace
} // namespace QEL::Uxml
