/*
 * Opens, raises, preloads and closes windows, which are identified by name. All state sits in one
 * ManagerState: the open list from bottom to top, the pool of closed windows, and a record for
 * each name. Showing takes a window from the list or the pool, or creates and loads one; then its
 * data is prepared, and FinishShow orders, refreshes and shows it before raising the event. While
 * a window is loading or preparing, a hide is only noted and is carried out at the end of
 * FinishShow. Hiding removes a window from the list unless it is permanent.
 */
#include "ui/window/WndMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "core/collections/OrderedDictionary.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/pool/CachePool.h"
#include "core/pool/ObjectAliveHandler.h"
#include "core/time/TimeUtil.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/Wait.h"
#include "ui/mask/QELUIMaskLayer.h"
#include "ui/window/ScreenReserve.h"

#include <map>
#include <ranges>

namespace QEL::UI {
namespace {

constexpr const char* kSender = "WndMgr";
// 120,000 ms is two minutes.
constexpr int kIdleLifeTimeMs = 120'000;

using WndPool = CachePool<Ptr<UIWnd>>;

Ptr<WndPool> NewPool()
{
    const auto destroy = [](const Ptr<UIWnd>& ui) { ui->Destroy(); };
    const auto mayKeep = [](const Ptr<UIWnd>& ui) { return ui->NeedCache(); };
    return New<WndPool>(WndMgr::UICacheTypeMaxCount, 1, nullptr, destroy, mayKeep);
}

/// What is remembered of a name, also after its window has gone.
struct NameRecord
{
    // Written by each Show, so it stays 0 for a name that has only been preloaded.
    std::int64_t OpenTime = 0;
    // Create for a newly made window, Cached for one from the pool, Fixed for one that was already
    // in the open list. A name without a record also reads as Create.
    WndMgr::UILoadType LoadType = WndMgr::UILoadType::Create;
    // Kept so that RevertUIOnlyShowWnd can open the window again without a registry lookup.
    WndClass Class;
};

struct ManagerState
{
    OrderedDictionary<std::string, Ptr<UIWnd>> OpenList;
    Ptr<WndPool> Pool = NewPool();
    std::map<std::string, NameRecord> Records;
    // Filled by SetUIOnlyShowWnd and emptied only by CleanUIOnlyShowWnd or the shutdown below;
    // reopening the windows does not empty it.
    std::vector<Ptr<UIWnd>> ClosedForExclusiveDisplay;
};

ManagerState& State()
{
    // The static initialiser runs once, so the shutdown hook is added on first use of the state
    // and not again.
    [[maybe_unused]] static const bool hooked = [] {
        // They outlive a restart of the manager, not the run of the engine whose windows they name. The windows open
        // or kept for reuse are the run's too: their nodes go with its scenes, and the next run opens its own.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] {
            ManagerState& state = Immortal<ManagerState>();
            state.Records.clear();
            state.ClosedForExclusiveDisplay.clear();
            state.OpenList.Clear();
            state.Pool = NewPool();
        });
        return true;
    }();
    return Immortal<ManagerState>();
}

NameRecord RecordOf(const std::string& name)
{
    // Uses find and not operator[], so that merely asking about a name adds no record.
    const auto found = State().Records.find(name);
    return found != State().Records.end() ? found->second : NameRecord();
}

std::vector<Ptr<UIWnd>> TopDown()
{
    std::vector<Ptr<UIWnd>> windows = WndMgr::CurUIList();
    std::ranges::reverse(windows);
    return windows;
}

bool IsOpen(const Ptr<UIWnd>& ui)
{
    // Compares the window itself and not just its name, since another window may have taken the
    // name since.
    return ui && WndMgr::Get(ui->Name) == ui;
}

/// The pool keeps the window or destroys it.
void Release(const Ptr<UIWnd>& ui)
{
    if (IsOpen(ui)) {
        State().OpenList.Remove(ui->Name);
        State().Pool->Release(ui->Name, ui);
    }
}

/// Puts the open or cached window of that name on top. One that never got its root is of no use, and is destroyed.
Ptr<UIWnd> RaiseExisting(const std::string& name)
{
    ManagerState& state = State();
    Ptr<UIWnd> ui = WndMgr::Get(name);
    // Removing and adding again moves the window to the end of the list, which is the top: with A,
    // B, C open, raising A gives B, C, A. Get has to come before this, as the name is gone
    // afterwards.
    const bool wasOpen = state.OpenList.Remove(name);
    if (!wasOpen) {
        ui = state.Pool->Get(name);
    }
    if (!ui) {
        return nullptr;
    }
    if (!ui->gameObject) {
        ui->Destroy();
        return nullptr;
    }
    state.Records[name].LoadType = wasOpen ? WndMgr::UILoadType::Fixed : WndMgr::UILoadType::Cached;
    state.OpenList.Add(name, ui);
    return ui;
}

// Called once per window, after its load, so showing it again does not add the handlers a second
// time. A window without a mask node gets none.
void CloseOnMaskInput(UIWnd* ui)
{
    const Ref<Node> mask = ui->gameObject->Find(QELUIMaskLayer::kNodeName);
    if (mask && ui->ClickClose()) {
        const auto closeUnlessDragging = [ui](PointerData& data) {
            // A click that ends a drag does not count as a click on the mask.
            if (!data.Dragging) {
                ui->OnCloseClickSelf();
            }
        };
        UIWnd::AddListener(EventTriggerType::Click, mask, {ui, closeUnlessDragging});
    }
    if (mask && ui->DragClose()) {
        UIWnd::AddListener(EventTriggerType::BeginDrag, mask, {ui, &UIWnd::OnCloseClickSelf});
    }
}

} // namespace

void WndMgr::Init()
{
    State().Pool->Dispose();
    State().Pool = NewPool();
    // Has to follow the swap, as the idle release is tied to this pool object.
    ObjectAliveHandler::AutoRelease(State().Pool, kIdleLifeTimeMs);
}

void WndMgr::DeInit()
{
    // Windows are destroyed directly and not through the hide pipeline, so the manager raises no
    // hide event for them.
    for (const Ptr<UIWnd>& ui : CurUIList()) {
        ui->Destroy();
    }
    State().OpenList.Clear();
    State().Pool->Dispose();
    // What is known of each name (its open time and load type) and the windows closed for an exclusive display
    // outlive a restart, as the order counter does, until the run of the engine ends.
    ReleaseMapCamera();
}

// ---- Opening

Ptr<UIWnd> WndMgr::Show(const std::string& typeName, const Ptr<UIData>& data)
{
    const WndClass* type = WndRegistry::Find(typeName);
    if (!type) {
        D::Error("[WndMgr] Show Failed to found wnd type: UI.{0}", typeName);
        return nullptr;
    }
    return Show(*type, data);
}

Ptr<UIWnd> WndMgr::Show(const std::string& name, const WndClass& type, const Ptr<UIData>& data)
{
    // An empty name means the class's own. Giving different names lets the same class be open more
    // than once.
    return WndShowPipeline(name.empty() ? type.Name : name, type, data);
}

Ptr<UIWnd> WndMgr::WndShowPipeline(const std::string& uiName, const WndClass& uiType, const Ptr<UIData>& data)
{
    D::I().Log("name: {0}, type: {1}, data: {2}", uiName, uiType.Name, data ? data->ToString() : std::string());
    // References into a std::map survive insertions, so this one can still be written after
    // RaiseExisting has touched the records.
    NameRecord& record = State().Records[uiName];
    record.OpenTime = TimeUtil::GetLocalTimestamp();

    if (Ptr<UIWnd> open = Get(uiName); open && open->IsLoading()) {
        record.LoadType = UILoadType::Fixed;
        // The last ask wins: a hide asked for meanwhile no longer closes it once shown.
        open->m_IsHideWhenLoading = false;
        D::I().Warning(
            "name: {0}, type: {1} is loading ... return existed ui (如果一直处于loading状态,可能是这个UI异常了)",
            uiName, uiType.Name);
        return open;
    }
    Ptr<UIWnd> ui = RaiseExisting(uiName);
    if (!ui) {
        record.LoadType = UILoadType::Create;
        return InitializeUI(uiName, uiType, data, false);
    }
    ui->SetInitData(uiName, data);
    ui->OnSetInitData();
    ExecuteUIShow(ui);
    return ui;
}

Ptr<UIWnd> WndMgr::InitializeUI(const std::string& uiName, const WndClass& uiType, const Ptr<UIData>& data,
                                bool isCache)
{
    Ptr<UIWnd> ui = uiType.Create();
    // The window is listed and marked as loading before Load is called. Load may complete inside
    // the call, and a second Show during a slow load must find this window and not create another.
    State().Records[uiName].Class = uiType;
    State().OpenList.Add(uiName, ui);
    ui->m_IsLoading = true;
    ui->SetInitData(uiName, data);

    const auto onLoaded = [window = ui.Get(), isCache](const Ptr<UIWnd>& loaded) {
        window->m_IsLoading = false;
        // A failed load leaves the window in the open list, no longer loading. If it has no root,
        // the next Show destroys it in RaiseExisting and creates a new one.
        if (!loaded) {
            return;
        }
        CloseOnMaskInput(window);
        if (isCache) {
            FinishPreload(loaded);
        } else {
            ExecuteUIShow(loaded);
        }
    };
    try {
        // A preload has no data to announce; the hook runs when the window is really shown.
        if (!isCache) {
            ui->OnSetInitData();
        }
        ui->Load({ui, onLoaded});
    } catch (...) {
        // Else the name would count as loading for good.
        ui->m_IsLoading = false;
        throw;
    }
    return ui;
}

void WndMgr::ExecuteUIShow(const Ptr<UIWnd>& ui)
{
    // The preparation may finish much later through the callback. Until then the flag makes a hide
    // wait and a second Show return this same window.
    ui->m_IsLoading = true;
    try {
        ui->OnPrepareData({ui, [window = ui.Get()] { FinishShow(window); }});
    } catch (...) {
        ui->m_IsLoading = false;
        ui->LogStepFailure();
    }
}

void WndMgr::FinishShow(const Ptr<UIWnd>& ui)
{
    // The window can be closed during preparation, for example by ForceRelease, which does not
    // wait for loading. It is then put away and never shown.
    if (!IsOpen(ui)) {
        ui->m_IsLoading = false;
        ui->OnCache();
        return;
    }
    try {
        ui->UpdateCanvasOrder();
        ScreenReserve::Apply(*ui);
        ui->RefreshWithContainers();
        ui->PlayShowAudio();
        // Cleared before Show, so that a hide asked for by the window's own show hooks takes
        // effect at once and is not put off.
        ui->m_IsLoading = false;
        ui->Show();
    } catch (...) {
        ui->m_IsLoading = false;
        ui->LogStepFailure();
        return;
    }
    EventMgr::I().FireEvent(kSender, TEventOnWindowShow{ui});
    // The exchange resets the flag before hiding, or the window would close itself again on its
    // next opening. Listeners get the show event first and the hide event after it.
    if (std::exchange(ui->m_IsHideWhenLoading, false)) {
        Hide(ui);
    }
}

Task<> WndMgr::CacheUI(std::string name)
{
    if (const WndClass* type = WndRegistry::Find(name)) {
        co_await WndCachePipeline(name, type);
    } else {
        D::Error("[WndMgr] Cache Failed to found wnd type: UI.{0}", name);
    }
}

// Takes the name by value, because a reference could dangle once the coroutine is suspended.
Task<> WndMgr::WndCachePipeline(std::string uiName, const WndClass* uiType)
{
    if (Get(uiName)) {
        D::I().Warning("[WndMgr] {0} exist!", uiName);
        co_return;
    }
    D::I().Log("[WndMgr] Start loading {0}", uiName);
    const Ptr<UIWnd> ui = InitializeUI(uiName, *uiType, nullptr, true);
    // Ends on failure as well as success, since the load callback clears the flag in both cases.
    co_await WaitWhile([ui] { return ui->IsLoading(); });
    D::I().Log("[WndMgr] Cache {0} completed", uiName);
}

void WndMgr::FinishPreload(const Ptr<UIWnd>& ui)
{
    // A permanent window stays in the open list after its preload, so its first Show finds it
    // there and reports Fixed, not Cached.
    if (ui->IsPermanentUi()) {
        ui->OnCache();
    } else {
        D::Error("[WndMgr] {0}必须设置为PermanentUI才能进行预加载!", ui->Name);
    }
}

// ---- Finding

Ptr<UIWnd> WndMgr::Get(const std::string& name)
{
    Ptr<UIWnd> ui;
    State().OpenList.TryGetValue(name, ui);
    return ui;
}

Ptr<UIWnd> WndMgr::GetLastActiveUI(const std::set<std::string>& exceptionUIs)
{
    // Searches from the top: with A, B, C open, C inactive and B excepted, the result is A.
    for (const Ptr<UIWnd>& ui : TopDown()) {
        if (ui->IsActive() && !exceptionUIs.contains(ui->Name)) {
            return ui;
        }
    }
    return nullptr;
}

std::vector<Ptr<UIWnd>> WndMgr::CurUIList()
{
    // The list is returned by value, bottom window first, so callers may close windows while
    // walking through it.
    return State().OpenList.Values();
}

bool WndMgr::IsCached(const std::string& name)
{
    // Looks at the pool only; a preloaded permanent window sits in the open list and does not
    // count.
    return State().Pool->Count(name) > 0;
}

std::int64_t WndMgr::GetUIOpenTime(const std::string& uiName)
{
    return RecordOf(uiName).OpenTime;
}

WndMgr::UILoadType WndMgr::GetUILoadType(const std::string& uiName)
{
    return RecordOf(uiName).LoadType;
}

std::vector<std::string> WndMgr::GetUIStates()
{
    std::vector<std::string> states;
    for (const Ptr<UIWnd>& ui : CurUIList()) {
        states.push_back(Format("{0} {1} isActive:{2}", ui->Name, ui->GetWndType(), ui->IsActive()));
    }
    return states;
}

// ---- Closing

bool WndMgr::Hide(const std::string& name)
{
    return WndHidePipeline(Get(name));
}

bool WndMgr::Hide(const Ptr<UIWnd>& ui)
{
    // By the window's own name: by its class's, a window opened under another name would close some other window.
    return ui && Hide(ui->Name);
}

bool WndMgr::Pop()
{
    // With no active window the null is turned away by the pipeline and the result is false.
    return WndHidePipeline(GetLastActiveUI());
}

void WndMgr::HideUIType(WndType ePanelType)
{
    for (const Ptr<UIWnd>& ui : TopDown()) {
        if (ui->GetWndType() == ePanelType) {
            WndHidePipeline(ui);
        }
    }
}

// Stronger than Hide: it does not wait for loading and removes permanent windows too, but plays no
// close sound and raises no event.
void WndMgr::ForceRelease(const std::string& name)
{
    if (const Ptr<UIWnd> ui = Get(name)) {
        ui->Hide();
        Release(ui);
    }
}

void WndMgr::ReleaseCachedWindows()
{
    State().Pool->ClearAll();
}

bool WndMgr::WndHidePipeline(const Ptr<UIWnd>& ui)
{
    // The result is true only if the window was hidden in this call. A null or already closed
    // window gives false, and so does one whose hide is put off until it has loaded.
    if (!IsOpen(ui)) {
        return false;
    }
    D::I().Log("name: {0} ..", ui->Name);
    if (ui->IsLoading()) {
        // No fault: a slow load meets a close in normal play, and the window closes as soon as it has been shown.
        D::I().Warning("name: {0} is loading ... hide operation cancel!", ui->Name);
        ui->m_IsHideWhenLoading = true;
        return false;
    }

    ui->Hide();
    ui->PlayHideAudio();
    // Filled in before the release, because the pool may destroy the window. It is sent after the
    // release, when the open list is already up to date.
    const TEventOnWindowHide event{ui->Name, ui->GetScreenArea()};
    if (!ui->IsPermanentUi()) {
        // One whose hooks threw was never shown, yet its root is on the screen.
        ui->OnCache();
        Release(ui);
    }
    EventMgr::I().FireEvent(kSender, event);
    return true;
}

// ---- Focus and exclusive display

void WndMgr::FocusOneAndHideOthers(const Ptr<UIWnd>& focusUI)
{
    // Stays true until the focused window is reached. With A, B, C open and B focused, A is hidden
    // while B and C are not; if the focused window is not open, all are hidden.
    bool isBelowFocus = true;
    for (const Ptr<UIWnd>& ui : CurUIList()) {
        isBelowFocus = isBelowFocus && ui != focusUI;
        Guarded([&] { ui->SetIsHidden(isBelowFocus); });
    }
}

void WndMgr::RevertHideOtherUI()
{
    for (const Ptr<UIWnd>& ui : CurUIList()) {
        Guarded([&] { ui->SetIsHidden(false); });
    }
}

void WndMgr::SetUIOnlyShowWnd(const std::set<std::string>& wndNameSet)
{
    if (wndNameSet.empty()) {
        return;
    }
    std::vector<Ptr<UIWnd>>& closeList = State().ClosedForExclusiveDisplay;
    for (const Ptr<UIWnd>& ui : TopDown()) {
        if (ui->IsRenderShown() && !wndNameSet.contains(ui->Name) && ui->Name != "UIFloatTips") {
            closeList.push_back(ui);
        }
    }
    // Walks a copy, as closing may run code that changes the list. Entries left from an earlier
    // call are met again here, and those no longer open are refused by the pipeline.
    for (const Ptr<UIWnd>& ui : std::vector(closeList)) {
        WndHidePipeline(ui);
    }
}

void WndMgr::RevertUIOnlyShowWnd()
{
    for (const Ptr<UIWnd>& ui : std::vector(State().ClosedForExclusiveDisplay)) {
        // Opens by name and remembered class, since the old window may have been destroyed by the
        // pool. The list is kept, so a second call shows the same names again.
        Show(ui->Name, RecordOf(ui->Name).Class);
    }
}

void WndMgr::CleanUIOnlyShowWnd()
{
    State().ClosedForExclusiveDisplay.clear();
}

} // namespace QEL::UI
