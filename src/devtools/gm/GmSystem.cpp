/*
 * Switches the GM tools on and off and passes requests from the rest of the program to their
 * model. Enable builds a container, registers the model, views and UI manager in it and opens the
 * status strip; Disable takes the same things down in reverse. The container's existence is the on
 * state. While it is absent, calls that add or remove entries are dropped, not kept for a later
 * Enable.
 */
#include "devtools/gm/GmSystem.h"

#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "devtools/gm/GmModel.h"
#include "devtools/gm/GmPresenters.h"
#include "devtools/gm/GmViews.h"
#include "devtools/uxml/Container.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/loop/FrameLoop.h"

namespace QEL::Gm::Runtime {

using namespace GMPanel;
using Uxml::Container;
using Uxml::UxmlUIManager;

GmSystem& GmSystem::I()
{
    static GmSystem system;
    // Initialised once, on the first call, so the shutdown handler is added a single time however
    // often I() is called.
    [[maybe_unused]] static const bool hooked = [] {
        // The tools are the run's: their strip and panels went with its scenes, and a next run of the engine switches
        // on tools of its own.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { system.Disable(false); });
        return true;
    }();
    return system;
}

// Tells Container how to build each type. The static flag makes this happen once per run, although
// each Enable creates a new container.
void GmSystem::DefineFactories()
{
    static const bool defined = [] {
        Container::Define<GmModel>([](Container&) { return base::New<GmModel>(); });
        Container::Define<GmView>([](Container&) { return base::New<GmView>(); });
        Container::Define<GmKeyInfoView>([](Container&) { return base::New<GmKeyInfoView>(); });
        Container::Define<GmItemParaBtn>([](Container&) { return base::New<GmItemParaBtn>(); });
        // The manager receives the container itself, through which it can resolve presenters.
        Container::Define<UxmlUIManager>(
            [](Container& container) { return base::New<UxmlUIManager>(container.Resolve<Container>()); });
        Container::Define<GmPresenter>([](Container& container) {
            return base::New<GmPresenter>(container.Resolve<IGmContract::IView>(),
                                          container.Resolve<IGmContract::IModel>(), container.Resolve<UxmlUIManager>());
        });
        Container::Define<GmParaBtnPresenter>([](Container& container) {
            return base::New<GmParaBtnPresenter>(container.Resolve<GmItemParaBtn>(),
                                                 container.Resolve<IGmContract::IModel>(),
                                                 container.Resolve<UxmlUIManager>());
        });
        Container::Define<GmKeyInfoPresenter>([](Container& container) {
            return base::New<GmKeyInfoPresenter>(container.Resolve<IGmContract::IKeyInfoView>(),
                                                 container.Resolve<IGmContract::IModel>(),
                                                 container.Resolve<UxmlUIManager>());
        });
        return true;
    }();
    (void)defined;
}

void GmSystem::SetActive(bool flag)
{
    flag ? Enable() : Disable(true);
}

bool GmSystem::IsActive() const
{
    return static_cast<bool>(m_Container);
}

void GmSystem::Enable()
{
    D::I().Log("Gm系统启动");
    // A second call while the tools are on only writes the log line.
    if (m_Container) {
        return;
    }
    DefineFactories();
    // Stored in the member before anything is built, so that Disable in the catch block finds it
    // and can take down a half-finished start.
    m_Container = base::New<Container>();
    try {
        m_Container->RegisterType<IGmContract::IModel, GmModel>();
        m_Container->RegisterType<IGmContract::IKeyInfoView, GmKeyInfoView>();
        m_Container->RegisterType<IGmContract::IView, GmView>();
        m_Container->RegisterType<UxmlUIManager, UxmlUIManager>();
        m_UiMgr = m_Container->Resolve<UxmlUIManager>();
        m_UiMgr->Open<GmKeyInfoPresenter>();
        // An Open that returns without a strip is turned into an exception, so both kinds of
        // failure go through the same cleanup.
        if (!m_UiMgr->IsOpened<GmKeyInfoPresenter>()) {
            throw std::runtime_error("the GM tools could not open their strip");
        }
    } catch (...) {
        // What was built goes: a container left without its strip would count as switched on, and switching on again
        // would stop at once and never show the strip.
        Disable(true);
        throw;
    }
}

// Passing false skips closing the panels and only disposes the manager and the container, as the
// shutdown handler does. A repeated call returns at once.
void GmSystem::Disable(bool close)
{
    if (!m_Container) {
        return;
    }
    if (m_UiMgr) {
        if (close) {
            m_UiMgr->CloseAll(true);
        }
        // The manager goes before the container it was built from.
        m_UiMgr->Dispose();
    }
    m_UiMgr = nullptr;
    // The member is emptied before Dispose runs, so a call that reaches this system during the
    // teardown sees the tools as off and Model() gives null.
    const base::Ptr<Container> container = std::move(m_Container);
    m_Container = nullptr;
    container->Dispose();
}

// Gives null while the tools are off; the methods below rely on that and do nothing then.
base::Ptr<GmModel> GmSystem::Model() const
{
    return m_Container ? m_Container->Resolve<IGmContract::IModel>().As<GmModel>() : nullptr;
}

base::Ptr<UxmlUIManager> GmSystem::UiManager() const
{
    return m_UiMgr;
}

void GmSystem::AddButton(const std::string& path, const GmDelegate& del, const std::optional<std::string>& paraNames,
                         bool isPop)
{
    // Names given as "a,b" become a list of two, and absent names an empty list.
    AddButton(path, del, GmModel::SplitNames(paraNames), isPop);
}

void GmSystem::AddButton(const std::string& path, const GmDelegate& del, const std::vector<std::string>& paraNameArr,
                         bool isPop)
{
    if (const auto model = Model()) {
        // The path is split at each slash, so "Tools/Spawn" arrives as "Tools" and "Spawn".
        model->CreateButtonData(base::Split(path, '/'), del.Target, del.Method, paraNameArr, isPop);
    }
}

void GmSystem::RemoveButton(const std::string& path, const GmDelegate& del)
{
    if (const auto model = Model()) {
        // Only the method's address is passed, not the target, so the caller must keep the
        // delegate it added or one sharing its Method.
        model->RemoveButtonData(base::Split(path, '/'), del.Method.get());
    }
}

void GmSystem::AddTitleTextItem(const std::string& path, const std::string& value)
{
    if (const auto model = Model()) {
        // The path is first turned into an entry id, and the text is then stored under that id.
        model->FreshTextData(model->GetParentDataIdByPath(base::Split(path, '/')), value);
    }
}

void GmSystem::AddKeyInfoItem(const GmDelegate& del, float interval)
{
    if (const auto model = Model()) {
        model->CreateKeyInfoData(interval, del.Target, del.Method);
    }
}

void GmSystem::RemoveKeyInfoItem(const GmDelegate& del)
{
    if (const auto model = Model()) {
        model->RemoveKeyInfoData(del.Method.get());
    }
}

void GmSystem::CloseGmPanel()
{
    if (m_UiMgr) {
        m_UiMgr->Close<GmPresenter>(false);
    }
}

} // namespace QEL::Gm::Runtime
