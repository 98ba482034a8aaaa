#include "ui/window/ScreenReserve.h"

#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace QEL::UI {
namespace {

float g_Bottom = 0;

} // namespace

float ScreenReserve::Bottom()
{
    return g_Bottom;
}

void ScreenReserve::SetBottom(float share)
{
    share = std::clamp(share, 0.0F, 1.0F);
    if (share == g_Bottom) {
        return;
    }
    g_Bottom = share;
    for (const Ptr<UIWnd>& window : WndMgr::CurUIList()) {
        if (window) {
            Apply(*window);
        }
    }
}

void ScreenReserve::Apply(UIWnd& window)
{
    // A scene's HUD spans the screen as a full-screen window does, and its bottom row is as much in the way.
    const bool spansTheScreen =
        window.GetWndType() == WndType::FullScreen || window.GetSortOrder() == ESortingOrder::HUD;
    if (!spansTheScreen || !window.gameObject) {
        return;
    }
    // Every window's content hangs under "windowRoot", which covers the screen; one that a template placed otherwise
    // keeps its place.
    const Ref<Node> root = window.gameObject->Find("windowRoot");
    const Ref<RectTransform> rect = root ? root->GetComponent<RectTransform>() : nullptr;
    if (!rect || rect->AnchorMin().x != 0 || rect->AnchorMax() != Vector2(1, 1)) {
        return;
    }
    rect->SetAnchorMin({0, g_Bottom});
}

} // namespace QEL::UI
