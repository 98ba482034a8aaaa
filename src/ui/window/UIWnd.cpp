// The life cycle of a loaded window. Its loading, settings, children and sub-panels each have a file of their own.

#include "ui/window/UIWnd.h"

#include "base/log/Log.h"
#include "base/log/StackTrace.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Layers.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "ui/window/WndMgr.h"

namespace QEL::UI {
namespace {

constexpr int ShownLayer = Layers::kUi;

int HiddenLayer()
{
    return Layers::FromName("ui_hidden");
}

Task<> DelayIfAny(int milliseconds, CancellationToken token)
{
    // 1500 becomes 1.5 seconds; zero or a negative delay goes on without waiting.
    if (milliseconds >= 1) {
        co_await DelayUnscaled(milliseconds / 1000.0, token);
    }
}

} // namespace

void UIWnd::SetInitData(std::string name, Ptr<UIData> data)
{
    Name = std::move(name);
    InitData = std::move(data);
}

void UIWnd::Initialize(std::string name, Ptr<UIData> data)
{
    SetInitData(std::move(name), std::move(data));
    OnSetInitData();
    Load();
}

void UIWnd::Show()
{
    const bool wasActive = std::exchange(m_IsActive, true);
    if (!gameObject) {
        return;
    }
    if (UpdateEnable) {
        EnableUpdate(true);
    }
    gameObject->SetActive(true);
    SetIsHidden(false);
    // The show hooks run only on the change from inactive to active. Showing an open window again
    // just switches its root on and ends its hidden state.
    if (wasActive) {
        return;
    }

    OnRegisterEvents();
    OnRenderShown();
    OnShown();
    // A hook may have closed the window again.
    if (AutoAllContainerShown && m_IsActive) {
        // The list is a copy, so a hook may add panels without disturbing the loop.
        for (const Ptr<UIContainer>& container : LoadedContainers()) {
            container->OnContainerShown(InitData);
        }
    }
    UIShown();
}

void UIWnd::Hide()
{
    if (!m_IsActive) {
        return;
    }
    EnableUpdate(false);
    // Cleared before the hooks, so that a hook that calls `Hide` again returns at once.
    m_IsActive = false;
    if (!gameObject) {
        return;
    }

    gameObject->SetActive(false);
    // Done before the close hooks, so that no event registered for the window reaches it while
    // they run.
    UnregisterAllEvents();
    for (const Ptr<UIContainer>& container : LoadedContainers()) {
        container->OnContainerHidden();
    }
    OnHidden();
    OnRenderClose();
    // Taken before it runs, so that one it sets for the next hide is not cleared with it.
    std::exchange(UIHidden, nullptr)();
}

void UIWnd::Refresh()
{
    try {
        // One guard covers the whole refresh: when the window's own `OnRefresh` throws, its panels
        // are not refreshed. What a panel throws is caught in the panel and does not stop the next
        // one.
        RefreshWithContainers();
    } catch (...) {
        LogStepFailure();
    }
}

void UIWnd::RefreshWithContainers()
{
    OnRefresh();
    for (const Ptr<UIContainer>& container : LoadedContainers()) {
        container->OnContainerRefresh(InitData);
    }
}

void UIWnd::LogStepFailure() const
{
    // A C++ exception carries no stack; the trace runs from here out to the callers.
    D::Error("error !: {0}, {1}, {2}", Name, DescribeException(std::current_exception()), base::StackTrace());
}

void UIWnd::OnCache()
{
    // A window that has been shown in the meantime stays on.
    if (!m_IsActive && gameObject) {
        gameObject->SetActive(false);
    }
}

void UIWnd::Destroy(bool destroyGameObject)
{
    if (m_IsDying) {
        return;
    }
    // Runs before the dying flag is set, so the hide hooks still see a window that is not
    // destroyed.
    Hide();
    // A hide hook may have destroyed the window already.
    if (std::exchange(m_IsDying, true)) {
        return;
    }
    m_IsLoaded = false;
    m_IsLoading = false;
    if (destroyGameObject) {
        engine::Destroy(gameObject);
    }
    gameObject = nullptr;
    m_View = nullptr;
    // `Hide` returns early for a window that is inactive or has no root, so registrations may be
    // left until here.
    UnregisterAllEvents();
    UpdateEnable = false;
    UILoaded = nullptr;
    UIShown = nullptr;

    for (const Ptr<UIContainer>& container : LoadedContainers()) {
        container->OnContainerDestroy();
    }
    m_Containers.clear();
    // Guarded because the steps after it must run: they drop the typed view, which the hook can
    // still use, and mark the object destroyed.
    Guarded([this] { OnDestroyed(); });
    OnViewChanged(nullptr);
    MarkDestroyed();
}

void UIWnd::OnCloseClickSelf()
{
    WndMgr::Hide(this);
}

void UIWnd::SetIsHidden(bool hidden)
{
    if (hidden == m_IsHidden || !gameObject) {
        return;
    }
    m_IsHidden = hidden;
    if (raycaster) {
        raycaster->SetEnabled(!hidden);
    }
    // The layer changes only if the root is on the one that fits its former state. A root that was
    // put on some other layer keeps it.
    if (gameObject->Layer() == (hidden ? ShownLayer : HiddenLayer())) {
        gameObject->SetLayer(hidden ? HiddenLayer() : ShownLayer);
    }
    // An inactive window only records the state; its render hooks are left to `Show` and `Hide`.
    if (!m_IsActive) {
        return;
    }
    if (hidden) {
        OnRenderClose();
    } else {
        OnRenderShown();
    }
}

Task<> UIWnd::Shown(int millisecondsDelay, CancellationToken token)
{
    co_await WaitUntil([this] { return IsLogicShown(); }, token);
    co_await DelayIfAny(millisecondsDelay, token);
}

Task<> UIWnd::Hidden(int millisecondsDelay, CancellationToken token)
{
    // Without this wait, a window that is loaded but not yet shown would count as hidden, and the
    // task would end too early.
    co_await Shown(0, token);
    co_await WaitUntil([this] { return IsHiddenNow(); }, token);
    co_await DelayIfAny(millisecondsDelay, token);
}

Task<> UIWnd::WaitLoadedAsync(CancellationToken token)
{
    co_await WaitUntil([this] { return m_IsLoaded; }, token);
}

void UIWnd::EnableUpdate(bool enable)
{
    // A call that changes nothing stops here, so the update is not registered twice, and hiding a
    // window that never had one is harmless.
    if (std::exchange(m_IsRegisteredUpdate, enable) == enable) {
        return;
    }
    if (enable) {
        m_UpdateKey = Name;
        FrameUpdateRegistry::I().RegisterLateUpdate(m_UpdateKey, Action<float>{this, &UIWnd::Update});
    } else {
        FrameUpdateRegistry::I().UnregisterLateUpdate(m_UpdateKey);
    }
}

void UIWnd::UnregisterAllEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

} // namespace QEL::UI
