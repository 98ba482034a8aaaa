#pragma once

#include "engine/tasks/Cancellation.h"
#include "ui/window/UIContainer.h"
#include "ui/window/WndSettings.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {
class Canvas;
class CanvasRaycaster;
class ClipPlayer;
class RectTransform;
} // namespace engine

namespace QEL::UI {

class UIConfig;

/// The logic of one window. Derive from `UIWndOf`, choose settings and declare sub-panels in the constructor, and
/// override the hooks; docs/windows.md has an example. `WndMgr` drives the life cycle. Main thread only.
///
/// Once it is destroyed, every `Ref` to the window tests false and its callbacks are skipped.
class UIWnd : public Object
{
public:
    struct ContainerEntry
    {
        Ptr<UIView> View;
        Ptr<UIContainer> Ctrl;
        /// The child of the window that receives the view.
        std::string NodePath;
    };

    /// The distance of a canvas from the UI camera, and one at which the camera does not see it.
    static constexpr float ShownZValue = 100;
    static constexpr float HiddenZValue = -10000;

    // Installed by the application.
    static inline Action<WndType, const std::string&> OnPlayWindowOpenAudio;
    static inline Action<WndType, const std::string&> OnPlayWindowCloseAudio;
    static inline Callback<std::string()> OnGetBlurAssetPath;

    /// "Guide/uiGuideMask" becomes "Assets/Q7/Res/UI/Guide/uiGuideMask.prefab". A complete path stays as it is.
    static std::string GetUIPrefabPath(std::string_view name);

    // ---- Life cycle, for the manager and for owners that drive a window themselves

    void SetInitData(std::string name, Ptr<UIData> data);
    void SetInitData(Ptr<UIData> data) { InitData = std::move(data); }
    /// Sets name and data, and starts the load. With `SyncLoad` that ends inside the call.
    void Initialize(std::string name, Ptr<UIData> data = {});
    /// The callback gets the window, or none if the load failed. It does not run if the window is destroyed first.
    void Load(Action<const Ptr<UIWnd>&> onComplete = {});
    void UpdateCanvasOrder();
    void Show();
    /// Logs what the hooks throw.
    void Refresh();
    /// Does not close a window of the manager: `OnCloseClickSelf` and `WndMgr::Hide` do.
    void Hide();
    /// Switches off a window that was loaded ahead of its use.
    void OnCache();
    /// Inside a window, a node is destroyed with `engine::Destroy`.
    void Destroy(bool destroyGameObject = true);
    /// Closes the window through the manager; the handler for a close button.
    void OnCloseClickSelf();

    void PlayShowAudio() const;
    void PlayHideAudio() const;

    // ---- State

    /// From `Show` to `Hide`.
    bool IsActive() const { return m_IsActive; }
    /// While the manager loads the window or waits for its data.
    bool IsLoading() const { return m_IsLoading; }
    bool IsLoaded() const { return m_IsLoaded; }
    /// From the moment `Destroy` has taken the window's flags down, so its destroy hooks see it destroyed already.
    bool IsDestroyed() const { return m_IsDying || Object::IsDestroyed(); }
    bool IsLogicShown() const { return gameObject && m_IsActive; }
    bool IsRenderShown() const { return IsLogicShown() && !IsHidden(); }
    /// A window that is still loading is neither shown nor hidden.
    bool IsHiddenNow() const { return IsDestroyed() || (m_IsLoaded && !IsLogicShown()); }

    /// A hidden window stays open, but is neither drawn nor hit.
    virtual bool IsHidden() const { return m_IsHidden; }
    virtual void SetIsHidden(bool hidden);

    // Each waits for its state, then for the delay, in unscaled time. `Hidden` waits for the show first.
    Task<> Shown(int millisecondsDelay = 0, CancellationToken token = {});
    Task<> Hidden(int millisecondsDelay = 0, CancellationToken token = {});
    Task<> WaitLoadedAsync(CancellationToken token = {});

    // ---- Settings: those of the `UIConfig` on the loaded root if there is one, else those of the class

    WndType GetWndType() const;
    ESortingOrder GetSortOrder() const;
    UICacheType GetCacheType() const;
    ScreenArea GetScreenArea() const;
    bool NeedCache() const { return GetCacheType() == UICacheType::LRU; }
    bool IsPermanentUi() const { return GetCacheType() == UICacheType::Fixed; }
    bool NeedPlayOpenAudio() const;
    bool NeedPlayCloseAudio() const;
    std::string GetOpenAudioName() const;
    std::string GetCloseAudioName() const;
    bool NeedAddUIMask() const;
    bool BlockClick() const;
    bool BlockDrag() const;
    bool ClickClose() const;
    bool DragClose() const;
    bool ClickThrough() const;
    bool NeedAddBlurPanel() const;
    float BlurPanelAlpha() const;

    /// A new, unbound view of the window's class, if it has one.
    virtual Ptr<UIView> CreateView() const { return nullptr; }
    /// The view's template, else the window's own.
    std::string TemplateName() const;

    // ---- Children. With `fuzzy`, each part of a path may lie at any depth below the one before.

    Ref<Node> GetChild(std::string_view path, bool fuzzy = true) const;
    /// Throws when there is no such child.
    template <class T>
    Ref<T> GetComponent(std::string_view path = {}) const
    {
        return RequireChild(path)->GetComponent<T>();
    }
    void ShowChild(std::string_view path, bool show) const;
    void SetText(std::string_view childPath, std::string content) const;

    /// Returns the child, or none when it has no listener.
    Ref<Node> AddListener(EventTriggerType eventType, std::string_view childPath, PointerHandler handler) const;
    void RemoveListener(EventTriggerType eventType, std::string_view childPath) const;
    /// With `isOneAdd`, the node's handlers of every type are removed first.
    static void AddListener(EventTriggerType eventType, const Ref<Node>& node, PointerHandler handler,
                            bool isOneAdd = false);
    static void RemoveListener(EventTriggerType eventType, const Ref<Node>& node);
    static void SetClickPrediction(const Ref<Node>& node, TriggerPredictor prediction, bool blockEventHandler);
    void SetClickPrediction(std::string_view childPath, TriggerPredictor prediction, bool blockEventHandler) const;

    /// The list item that shows a config row, for a guide to point at.
    virtual Ref<RectTransform> TryGetFocusListItemById(const std::string& listPath, int targetCfgId);

    // ---- Sub-panels. A lookup finds the first whose class is exactly T.

    const std::vector<ContainerEntry>& Containers() const { return m_Containers; }

    template <class T>
    ContainerEntry ContainerData() const
    {
        return FindContainer(typeid(T));
    }

    /// A lazy panel is loaded and shown first, unless `loadLazy` is false.
    template <class T>
    Ptr<T> Container(bool loadLazy = true)
    {
        return ProvideContainer(typeid(T), loadLazy).template As<T>();
    }

    template <class T>
    void EnableContainer(bool enable)
    {
        EnableContainer(typeid(T), enable);
    }

    /// Adds a panel, and loads it at once if the window has a root. False when its template is missing.
    template <class T>
    bool AddContainer(std::string node)
    {
        return AddContainer(New<T>(), std::move(node));
    }

    /// Like `UIContainer::CreatContainer`. With `isAddToWnd` the window keeps the panel and passes its life cycle on.
    template <class T>
    Ptr<T> CreatContainer(const Ref<Node>& parent, bool isAddToWnd = false, const Ref<ScrollRectFilter>& filter = {})
    {
        Ptr<T> container = UIContainer::CreatContainer<T>(parent, filter);
        if (isAddToWnd) {
            m_Containers.push_back({m_View, container, {}});
        }
        return container;
    }

    template <class T>
    Ptr<T> CreatContainer(std::string_view parentPath, bool isAddToWnd = false,
                          const Ref<ScrollRectFilter>& filter = {})
    {
        return CreatContainer<T>(RequireChild(parentPath), isAddToWnd, filter);
    }

    /// The window's key in the manager.
    std::string Name;
    Ptr<UIData> InitData;
    /// Whether `Update` runs while the window is shown. It is read as the show begins, before `OnShown`.
    bool UpdateEnable = false;

    /// Once the load hooks have run, even if they threw.
    Action<> UILoaded;
    /// At every show.
    Action<> UIShown;
    /// At the next hide only.
    Action<> UIHidden;

    // The root and its components, from the load to the destruction.
    Ref<Node> gameObject;
    Ref<RectTransform> rectTransform;
    Ref<Canvas> canvas;
    Ref<CanvasRaycaster> raycaster;
    Ref<ClipPlayer> animation;

protected:
    // ---- Hooks, in the order of an opening and a closing

    /// At every opening, with the new `InitData`; at the first one before the load.
    virtual void OnSetInitData() {}
    /// Once, with the view bound.
    virtual void OnLoad() {}
    /// The opening goes on when `onComplete` is called, now or later.
    virtual void OnPrepareData(const Action<>& onComplete) { onComplete(); }
    /// At every opening, also of a window that is open, and by `Refresh`.
    virtual void OnRefresh() {}
    /// At every show, because hiding drops the window's registrations.
    virtual void OnRegisterEvents() {}
    /// Also when an open window stops being hidden.
    virtual void OnRenderShown() {}
    virtual void OnShown() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnHidden() {}
    /// Also when an open window gets hidden.
    virtual void OnRenderClose() {}
    virtual void OnDestroyed() {}

    /// Declares a sub-panel, in the constructor. A lazy one is loaded on first use.
    template <class T>
    void RegisterContainer(std::string node = {}, bool isLazy = false)
    {
        RegisterContainer(New<T>(), std::move(node), isLazy);
    }

    void UnregisterAllEvents();

    // ---- The settings of the class

    WndType m_WndType = WndType::Widget;
    ESortingOrder m_SortingOrder = ESortingOrder::Auto;
    UICacheType m_CacheType = UICacheType::LRU;
    ScreenArea m_ScreenArea = ScreenArea::None;
    bool PlayOpenAudio = false;
    bool PlayCloseAudio = false;
    std::string OpenAudioName;
    std::string CloseAudioName;
    bool m_AddUIMask = false;
    bool m_BlockClick = true;
    bool m_BlockDrag = true;
    bool m_ClickClose = false;
    bool m_DragClose = false;
    bool m_MaskClickThrough = false;
    bool m_AddBlurPanel = true;
    float m_BlurPanelAlpha = -1;

    // No `UIConfig` replaces these.
    bool SyncLoad = false;
    /// For a window without a view.
    std::string assetPath;
    /// Whether showing the window runs the show hooks of its loaded sub-panels.
    bool AutoAllContainerShown = true;

    Ptr<UIView> m_View;

private:
    friend class WndMgr;
    using Completion = Action<const Ptr<UIWnd>&>;

    /// Is told the view once it is bound, and none after `OnDestroyed`.
    virtual void OnViewChanged(const Ptr<UIView>& /*view*/) {}

    void EnableUpdate(bool enable);
    void RefreshWithContainers();
    /// For the exception that is being handled.
    void LogStepFailure() const;
    Ref<Node> RequireChild(std::string_view path) const;

    Task<> LoadRoot(std::string path, Completion onComplete);
    Task<> OnGameObjectLoaded(Ref<Node> root, bool setParent, Completion onComplete);
    void InitUIMask();
    Task<> InitUIBlur();
    void InitCanvas();
    void FinishLoad(const Completion& onComplete);

    void RegisterContainer(const Ptr<UIContainer>& ctrl, std::string node, bool isLazy);
    bool AddContainer(const Ptr<UIContainer>& ctrl, std::string node);
    ContainerEntry FindContainer(const std::type_info& type) const;
    Ptr<UIContainer> ProvideContainer(const std::type_info& type, bool loadLazy);
    void EnableContainer(const std::type_info& type, bool enable);
    std::vector<Ptr<UIContainer>> LoadedContainers() const;
    Task<> LoadAllContainer();
    Task<> LoadEagerContainer(ContainerEntry entry);
    bool LoadContainerView(const ContainerEntry& entry);
    void OnInnerContainerLoaded(const ContainerEntry& entry, const Ref<Node>& containerRoot);
    void LoadLazy(const ContainerEntry& entry);

    Ptr<UIConfig> m_Config;
    std::vector<ContainerEntry> m_Containers;
    bool m_IsActive = false;
    bool m_IsLoading = false;
    bool m_IsHideWhenLoading = false;
    bool m_IsLoaded = false;
    bool m_IsHidden = false;
    bool m_IsDying = false;
    bool m_IsRegisteredUpdate = false;
    /// The name under which the per-frame update was registered, should the name change meanwhile.
    std::string m_UpdateKey;
};

/// A window with the classes of its view and its data. `TBase` is for a kind of window, such as `UIPopMovingWnd`.
template <std::derived_from<UIView> TView, std::derived_from<UIData> TData = UIData,
          std::derived_from<UIWnd> TBase = UIWnd>
class UIWndOf : public TBase
{
public:
    Ptr<UIView> CreateView() const override { return New<TView>(); }
    /// Empty when the window was opened without data, or with data of another class.
    Ptr<TData> GetData() const { return this->InitData.template As<TData>(); }

    /// Set from `OnLoad` to the end of `OnDestroyed`.
    Ptr<TView> V;

private:
    void OnViewChanged(const Ptr<UIView>& view) final { V = view.template As<TView>(); }
};

} // namespace QEL::UI
