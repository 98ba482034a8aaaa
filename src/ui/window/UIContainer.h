#pragma once

#include "ui/view/UIView.h"
#include "ui/window/UIData.h"

namespace QEL::UI {

/// The controller of a sub-panel: one view inside a window, whose life cycle it follows. Derive from `UIContainerOf`.
/// What a hook throws is logged and never reaches the window. Main thread only.
class UIContainer : public Object
{
public:
    /// A loaded panel under `parent`, hidden until it is enabled. With a filter, drags on its buttons reach the
    /// enclosing scroll view. The caller owns it. Throws when its template is missing.
    template <std::derived_from<UIContainer> T>
    static Ptr<T> CreatContainer(const Ref<Node>& parent, const Ref<ScrollRectFilter>& scrollRectFilter = {})
    {
        Ptr<T> container = New<T>();
        container->LoadUnder(parent, scrollRectFilter);
        return container;
    }

    /// A new, unbound view of the panel's class.
    virtual Ptr<UIView> CreateView() const = 0;
    /// Loads the panel onto a tree that exists already. It counts as shown, though no show hook has run.
    void BindTo(const Ref<Node>& root, const Ptr<UIData>& data = {});

    // The steps that a window passes on. Without data they use the data given last.
    void OnContainerLoaded(const Ptr<UIView>& view, const Ptr<UIData>& data = {});
    void OnContainerRefresh(const Ptr<UIData>& data = {});
    void OnContainerShown(const Ptr<UIData>& data = {});
    void OnContainerHidden();
    void OnContainerDestroy();

    /// Shows or hides the panel and runs the hooks, if that is a change. A new panel counts as shown.
    virtual void SetEnable(bool enable);
    virtual void SetInitData(Ptr<UIData> data) { m_Data = std::move(data); }

    bool IsActive() const { return m_IsActive; }
    bool IsLoaded() const { return m_IsLoaded; }
    /// Empty unless the panel is loaded.
    Ref<Node> Root() const { return m_View ? m_View->Root : nullptr; }

    static void AddListener(EventTriggerType eventType, const Ref<Node>& node, PointerHandler handler,
                            bool isOneAdd = false);
    static void RemoveListener(EventTriggerType eventType, const Ref<Node>& node);

    /// Whether the window loads it on first use only.
    bool IsLazy = false;

protected:
    virtual void OnLoad(const Ptr<UIData>& /*data*/) {}
    virtual void OnRefresh(const Ptr<UIData>& data) { m_Data = data; }
    /// Before every `OnShown`. Hiding drops the panel's registrations.
    virtual void OnRegisterEvents() {}
    virtual void OnShown(const Ptr<UIData>& data) { m_Data = data; }
    virtual void OnHidden() {}
    virtual void OnDestroyed() {}

    Ptr<UIView> m_View;
    Ptr<UIData> m_Data;

private:
    virtual void OnViewChanged() = 0;
    void LoadUnder(const Ref<Node>& parent, const Ref<ScrollRectFilter>& scrollRectFilter);
    Ptr<UIData> OrStored(const Ptr<UIData>& data) const { return data ? data : m_Data; }

    bool m_IsActive = true;
    bool m_IsLoaded = false;
};

/// A sub-panel with the classes of its view and its data.
template <std::derived_from<UIView> TView, std::derived_from<UIData> TData = UIData>
class UIContainerOf : public UIContainer
{
public:
    Ptr<UIView> CreateView() const override { return New<TView>(); }
    /// The data given last; empty if it is of another class.
    Ptr<TData> GetData() const { return m_Data.template As<TData>(); }

    /// Set from `OnLoad` to the end of `OnDestroyed`.
    Ptr<TView> V;

private:
    void OnViewChanged() final { V = m_View.template As<TView>(); }
};

} // namespace QEL::UI
