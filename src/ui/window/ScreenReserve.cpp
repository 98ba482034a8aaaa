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

namespace {

/// A pop-up's panel that stands in the middle of the screen, as most windows place theirs.
bool HasACentredPanel(const Node& root)
{
    const Ref<Node> body = root.Find("Body");
    const Ref<RectTransform> rect = body ? body->GetComponent<RectTransform>() : nullptr;
    return rect && rect->AnchorMin() == Vector2(0.5F, 0.5F) && rect->AnchorMax() == Vector2(0.5F, 0.5F);
}

} // namespace

void ScreenReserve::Apply(UIWnd& window)
{
    if (!window.gameObject) {
        return;
    }
    // Every window's content hangs under "windowRoot", which covers the screen; one that a template placed otherwise
    // keeps its place.
    const Ref<Node> root = window.gameObject->Find("windowRoot");
    const Ref<RectTransform> rect = root ? root->GetComponent<RectTransform>() : nullptr;
    if (!rect || rect->AnchorMin().x != 0 || rect->AnchorMax() != Vector2(1, 1)) {
        return;
    }
    if (window.GetWndType() == WndType::FullScreen) {
        // A full-screen window stretches over what is left.
        rect->SetAnchorMin({0, g_Bottom});
    } else if (window.GetSortOrder() == ESortingOrder::HUD ||
               (window.GetWndType() == WndType::PopUp && HasACentredPanel(*root))) {
        // A scene's HUD and a pop-up are laid out for the whole screen: squeezed, the HUD's rows would run into each
        // other and a tall pop-up would reach past the top. They shrink into what is left, hanging from its top. With
        // no offsets the pivot moves nothing; without a reserve a window that never shrank is left alone.
        const float scale = 1 - g_Bottom;
        if (rect->SizeDelta() != Vector2() || rect->AnchoredPosition() != Vector2() ||
            root->LocalScale() == Vector3::One * scale) {
            return;
        }
        rect->SetPivot({0.5F, 1});
        root->SetLocalScale(Vector3::One * scale);
    }
}

} // namespace QEL::UI
