#pragma once

#include "engine/tasks/Task.h"
#include "ui/view/UIBinder.h"

#include <optional>
#include <string>

namespace QEL::UI {

/// Names a template, and the nodes in it that code needs. Make one with `New`. Main thread only.
///
///     struct UIDockView : UIView
///     {
///         UIDockView() : UIView("Dock/UIDock") {}
///
///         UIBind<QELText> Title{this, "titleBg/Title"};
///         UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
///     };
class UIView : public Object, public UIBindable
{
public:
    /// The path is below the UI folder or complete; see `UIWnd::GetUIPrefabPath`. Without one the window's counts.
    explicit UIView(std::optional<std::string> assetPath = {}) : m_AssetPath(std::move(assetPath)) {}

    std::string assetPath() const { return AssetPathOr({}); }
    std::string AssetPathOr(std::string fallback) const { return m_AssetPath.value_or(std::move(fallback)); }

    /// Binds the view to a tree that exists already, such as the copy of a row.
    virtual void BindGameObject(const Ref<Node>& root);

    /// Makes an instance of the template and binds it, unless the view has a root.
    void Load();
    Task<> LoadAsync();
    /// Destroys the root.
    void Unload();
    bool IsUnloaded() const { return m_IsUnloaded; }
    /// Ends when the view is bound or unloaded, and tells which.
    Task<bool> WaitLoaded();

    Ref<Node> Root;

protected:
    virtual void OnBind() {}

private:
    std::optional<std::string> m_AssetPath;
    bool m_IsUnloaded = false;
};

/// A new view, bound to `root`.
template <std::derived_from<UIView> TView>
Ptr<TView> BindView(const Ref<Node>& root)
{
    Ptr<TView> view = New<TView>();
    view->BindGameObject(root);
    return view;
}

} // namespace QEL::UI
