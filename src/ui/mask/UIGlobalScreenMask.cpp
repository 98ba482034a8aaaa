/*
 * Turns the events that show and hide the global mask into changes of the `Default` flag of
 * `ScreenMaskFlagMgr`, and answers whether the mask window is shown.
 */
#include "ui/mask/UIGlobalScreenMask.h"

#include "core/events/EventMgr.h"
#include "core/events/ScreenMaskEvents.h"
#include "ui/mask/ScreenMaskFlagMgr.h"
#include "ui/window/WndMgr.h"

namespace QEL::UI {

UIGlobalScreenMask::UIGlobalScreenMask()
{
    assetPath = "Guide/uiGuideMask";
    SyncLoad = true;
}

void UIGlobalScreenMask::SetEnable(bool isEnable)
{
    constexpr const char* kListener = "UIGlobalScreenMask";
    if (!isEnable) {
        // Names only the listener, the name under which both handlers below are registered.
        EventMgr::I().UnregisterEvent(kListener);
        return;
    }
    EventMgr::I().RegisterEvent<TEventWndShowGlobalMask>(
        kListener, [] { ScreenMaskFlagMgr::SetState(ScreenMaskFlag::Default, true); });
    EventMgr::I().RegisterEvent<TEventWndHideGlobalMask>(
        kListener, [] { ScreenMaskFlagMgr::SetState(ScreenMaskFlag::Default, false); });
}

bool UIGlobalScreenMask::CheckGlobalMaskShow()
{
    // A null window counts as not shown.
    const Ptr<UIGlobalScreenMask> mask = WndMgr::Get<UIGlobalScreenMask>();
    return mask && mask->IsLogicShown();
}

} // namespace QEL::UI
