#pragma once

#include "ui/window/WndEvents.h"
#include "ui/window/WndRegistry.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::UI {

/// Opens, finds, closes and caches windows, each under a name: that of its class unless another is given.
/// The open list holds every window that is loading, shown or permanent; its last entry is the top. Main thread only.
class WndMgr
{
public:
    /// Where the last opening of a name found its window.
    enum class UILoadType
    {
        None,
        Create,
        Fixed,
        Cached,
    };

    /// How many closed windows wait for reuse.
    static constexpr int UICacheTypeMaxCount = 10;

    static inline Action<bool> OnStopMapCameraChanged;

    static void Init();
    /// Destroys every window, open or cached, and forgets them: the next start is as the first.
    static void DeInit();

    // ---- Opening. The window may still be loading on return; one that was loading already keeps its data.

    template <std::derived_from<UIWnd> T>
    static Ptr<T> Show(const Ptr<UIData>& data = {})
    {
        return Show<T>(std::string(), data);
    }

    template <std::derived_from<UIWnd> T>
    static Ptr<T> Show(const std::string& name, const Ptr<UIData>& data = {})
    {
        return Show(name, WndClass::Of<T>(), data).template As<T>();
    }

    static Ptr<UIWnd> Show(const WndClass& type, const Ptr<UIData>& data = {}) { return Show({}, type, data); }
    static Ptr<UIWnd> Show(const std::string& name, const WndClass& type, const Ptr<UIData>& data = {});
    /// The class must be in the `WndRegistry`.
    static Ptr<UIWnd> Show(const std::string& typeName, const Ptr<UIData>& data = {});

    /// Loads a permanent window without showing it.
    static Task<> CacheUI(std::string name);
    static Task<> WndCachePipeline(std::string uiName, const WndClass* uiType);

    // ---- Finding

    /// Empty when the window of that name is no T: handing it back as one would give it a type it does not have.
    template <std::derived_from<UIWnd> T>
    static Ptr<T> Get(const std::string& name = {})
    {
        return Get(name.empty() ? WndClass::Of<T>().Name : name).template As<T>();
    }

    static Ptr<UIWnd> Get(const std::string& name);
    /// The topmost window that is shown.
    static Ptr<UIWnd> GetLastActiveUI(const std::set<std::string>& exceptionUIs = {});
    /// A copy, from the bottom up.
    static std::vector<Ptr<UIWnd>> CurUIList();
    static bool IsCached(const std::string& name);
    /// A timestamp; 0 for a name that was never opened.
    static std::int64_t GetUIOpenTime(const std::string& uiName);
    static UILoadType GetUILoadType(const std::string& uiName);
    static std::vector<std::string> GetUIStates();

    // ---- Closing. True when a window was closed. One that is loading closes as soon as it has been shown.

    template <std::derived_from<UIWnd> T>
    static bool Hide()
    {
        return Hide(WndClass::Of<T>().Name);
    }

    static bool Hide(const std::string& name);
    /// Closes this window by the name it was opened under, which need not be its class's name.
    static bool Hide(const Ptr<UIWnd>& ui);
    /// Closes the topmost window that is shown.
    static bool Pop();
    static void HideUIType(WndType ePanelType);
    /// Takes even a permanent window out of the open list, without an event.
    static void ForceRelease(const std::string& name);
    /// Destroys the closed windows that the cache keeps, as their idle time would; the open ones stay.
    static void ReleaseCachedWindows();

    // ---- Focus and exclusive display

    /// Hides the windows below this one, without closing them.
    static void FocusOneAndHideOthers(const Ptr<UIWnd>& focusUI);
    static void RevertHideOtherUI();
    /// Closes every visible window but these and the floating tips, and remembers which.
    static void SetUIOnlyShowWnd(const std::set<std::string>& wndNameSet);
    /// Opens the remembered windows again, without data.
    static void RevertUIOnlyShowWnd();
    static void CleanUIOnlyShowWnd();

    // ---- Order and cameras

    /// Hands out the next sorting order for an `Auto` window.
    static int NextOrder();
    /// Just in front of the window that got its order last.
    static int GetCurrentOrderAddOne();
    static Ref<Camera> UICamera();

    static bool IsStopMapCamera();
    static void SetIsStopMapCamera(bool stop);
    static void EnableCameraZoom(bool isEnable);

private:
    /// No window holds the map's camera any more. The order counter goes on across a restart of the manager, so that a
    /// window shown after it still draws above any canvas that outlived the old run; it starts again with the engine.
    static void ReleaseMapCamera();
    static Ptr<UIWnd> WndShowPipeline(const std::string& uiName, const WndClass& uiType, const Ptr<UIData>& data);
    static Ptr<UIWnd> InitializeUI(const std::string& uiName, const WndClass& uiType, const Ptr<UIData>& data,
                                   bool isCache);
    static void ExecuteUIShow(const Ptr<UIWnd>& ui);
    static void FinishShow(const Ptr<UIWnd>& ui);
    static void FinishPreload(const Ptr<UIWnd>& ui);
    static bool WndHidePipeline(const Ptr<UIWnd>& ui);
};

} // namespace QEL::UI
