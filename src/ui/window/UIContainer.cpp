/*
 * Runs the life cycle of a sub-panel, either passed on by its window or started by `SetEnable`.
 * Each step calls the matching hook under a guard, so that a throwing hook does not stop the steps
 * after it. The view is set before the load hook and dropped after the destroy hook, and event
 * registrations last from a show to the next hide.
 */
#include "ui/window/UIContainer.h"

#include "base/log/Log.h"
#include "core/events/EventMgr.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/UIWnd.h"

namespace QEL::UI {

void UIContainer::BindTo(const Ref<Node>& root, const Ptr<UIData>& data)
{
    const Ptr<UIView> view = CreateView();
    view->BindGameObject(root);
    OnContainerLoaded(view, data);
}

void UIContainer::LoadUnder(const Ref<Node>& parent, const Ref<ScrollRectFilter>& scrollRectFilter)
{
    const Ptr<UIView> view = CreateView();
    view->Load();
    // A template that did not load has logged why. The panel's load step runs all the same, and hiding the panel,
    // which has no root to hide, then fails the creation.
    OnContainerLoaded(view);
    Node& root = *view->Root;
    // A new panel counts as active, so this is a real change: it switches the root off and runs
    // `OnHidden`, though the panel was never shown.
    SetEnable(false);

    root.SetParent(parent, false);
    root.SetLocalPosition(Vector3::Zero);
    root.SetLocalScale(Vector3::One);
    if (RectTransform* rect = RectTransform::Of(root)) {
        rect->SetAnchoredPosition(Vector2::Zero);
    }
    if (scrollRectFilter) {
        for (const Ref<EventTriggerListener>& listener : root.GetComponentsInChildren<EventTriggerListener>(true)) {
            listener->SRFilter = scrollRectFilter;
        }
    }
}

void UIContainer::OnContainerLoaded(const Ptr<UIView>& view, const Ptr<UIData>& data)
{
    // A second load is ignored, and the first view stays.
    if (!view || m_IsLoaded) {
        return;
    }
    m_View = view;
    OnViewChanged();
    // Set before the hook, so a panel whose `OnLoad` throws still counts as loaded.
    m_IsLoaded = true;
    Guarded([&] { OnLoad(OrStored(data)); });
}

void UIContainer::OnContainerRefresh(const Ptr<UIData>& data)
{
    Guarded([&] { OnRefresh(OrStored(data)); });
}

void UIContainer::OnContainerShown(const Ptr<UIData>& data)
{
    // Both hooks share one guard: if registering throws, `OnShown` is skipped.
    Guarded([&] {
        OnRegisterEvents();
        OnShown(OrStored(data));
    });
}

void UIContainer::OnContainerHidden()
{
    Guarded([this] { OnHidden(); });
    // Outside the guard, so the registrations go even when the hook throws.
    EventMgr::I().UnregisterEvent(this);
}

void UIContainer::OnContainerDestroy()
{
    Guarded([this] { OnDestroyed(); });
    EventMgr::I().UnregisterEvent(this);
    m_IsLoaded = false;
    m_View = nullptr;
    OnViewChanged();
}

void UIContainer::SetEnable(bool enable)
{
    if (m_IsActive == enable) {
        return;
    }
    // Changed before the hooks run, so that a hook that asks for the same state again returns at
    // once.
    m_IsActive = enable;
    if (const Ref<Node> root = Root()) {
        root->SetActive(enable);
    }
    if (enable) {
        OnContainerShown();
    } else {
        OnContainerHidden();
    }
}

void UIContainer::AddListener(EventTriggerType eventType, const Ref<Node>& node, PointerHandler handler, bool isOneAdd)
{
    UIWnd::AddListener(eventType, node, std::move(handler), isOneAdd);
}

void UIContainer::RemoveListener(EventTriggerType eventType, const Ref<Node>& node)
{
    UIWnd::RemoveListener(eventType, node);
}

} // namespace QEL::UI
