/*
 * Manages the panels that live inside a window, each kept in m_Containers as a view, its
 * controller and the path of the node it goes under. Eager panels load together with the window,
 * and their loaded hooks follow later in FinishLoad; lazy ones load when first asked for or
 * enabled. A panel added to a window that already has its root is loaded and brought up to date at
 * once.
 */
#include "base/log/Log.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/tasks/Combine.h"
#include "ui/helpers/Nodes.h"
#include "ui/window/UIWnd.h"

namespace QEL::UI {
namespace {

bool HasTemplate(const UIWnd::ContainerEntry& entry)
{
    return entry.View && !entry.View->assetPath().empty();
}

} // namespace

void UIWnd::RegisterContainer(const Ptr<UIContainer>& ctrl, std::string node, bool isLazy)
{
    ctrl->IsLazy = isLazy;
    m_Containers.push_back({ctrl->CreateView(), ctrl, std::move(node)});
}

bool UIWnd::AddContainer(const Ptr<UIContainer>& ctrl, std::string node)
{
    RegisterContainer(ctrl, std::move(node), false);
    // Without a root there is nothing to attach to yet. The entry just waits in m_Containers for
    // the window's own load, which counts as success.
    if (!gameObject) {
        return true;
    }
    // A copy, because the hooks below may register further containers, and a growing vector would
    // invalidate a reference.
    const ContainerEntry entry = m_Containers.back();
    if (!LoadContainerView(entry)) {
        return false;
    }
    ctrl->OnContainerLoaded(entry.View, InitData);
    ctrl->OnContainerRefresh(InitData);
    if (gameObject && gameObject->ActiveSelf()) {
        ctrl->OnContainerShown(InitData);
    }
    return true;
}

UIWnd::ContainerEntry UIWnd::FindContainer(const std::type_info& type) const
{
    for (const ContainerEntry& entry : m_Containers) {
        const UIContainer& ctrl = *entry.Ctrl;
        // Compares the exact dynamic type, so asking for a base class does not find a derived
        // controller. Of two controllers of one type, the first registered wins; no match gives an
        // entry with a null Ctrl.
        if (typeid(ctrl) == type) {
            return entry;
        }
    }
    return {};
}

Ptr<UIContainer> UIWnd::ProvideContainer(const std::type_info& type, bool loadLazy)
{
    const ContainerEntry entry = FindContainer(type);
    if (entry.Ctrl && loadLazy) {
        LoadLazy(entry);
    }
    return entry.Ctrl;
}

void UIWnd::EnableContainer(const std::type_info& type, bool enable)
{
    const ContainerEntry entry = FindContainer(type);
    if (!entry.Ctrl) {
        return;
    }
    // Enabling an unloaded lazy panel loads and shows it. Disabling an unloaded one does nothing.
    if (entry.Ctrl->IsLoaded()) {
        entry.Ctrl->SetEnable(enable);
    } else if (enable) {
        LoadLazy(entry);
    }
}

std::vector<Ptr<UIContainer>> UIWnd::LoadedContainers() const
{
    std::vector<Ptr<UIContainer>> loaded;
    for (const ContainerEntry& entry : m_Containers) {
        if (entry.Ctrl->IsLoaded()) {
            loaded.push_back(entry.Ctrl);
        }
    }
    return loaded;
}

Task<> UIWnd::LoadAllContainer()
{
    std::vector<Task<>> loads;
    for (const ContainerEntry& entry : std::vector(m_Containers)) {
        if (!entry.Ctrl->IsLazy && !entry.Ctrl->IsLoaded() && HasTemplate(entry)) {
            loads.push_back(LoadEagerContainer(entry));
        }
    }
    return WhenAll(std::move(loads));
}

// The entry is taken by value, since the coroutine can outlive the loop that started it.
// Exceptions end here, so one broken panel does not fail the window's whole load.
Task<> UIWnd::LoadEagerContainer(ContainerEntry entry)
{
    try {
        if (SyncLoad) {
            LoadContainerView(entry);
            co_return;
        }
        const Ref<Node> root = co_await ResourceMgr::LoadGameObjectAsync(GetUIPrefabPath(entry.View->assetPath()));
        // The window may have lost its root during the wait; the panel then has no parent and is
        // unloaded.
        if (!gameObject) {
            ResourceMgr::Unload(root);
        } else if (root) {
            OnInnerContainerLoaded(entry, root);
        }
    } catch (...) {
        D::Exception();
    }
}

bool UIWnd::LoadContainerView(const ContainerEntry& entry)
{
    if (!gameObject || !HasTemplate(entry)) {
        return false;
    }
    const Ref<Node> root = ResourceMgr::LoadGameObject(GetUIPrefabPath(entry.View->assetPath()));
    if (!root) {
        return false;
    }
    OnInnerContainerLoaded(entry, root);
    return true;
}

void UIWnd::OnInnerContainerLoaded(const ContainerEntry& entry, const Ref<Node>& containerRoot)
{
    // A panel whose place is missing still has to go with its window.
    const Ref<Node> place = UIHelper::GetChild(gameObject, entry.NodePath);
    containerRoot->SetParent(place ? place : gameObject, false);
    containerRoot->SetLocalPosition(Vector3::Zero);
    containerRoot->SetLocalScale(Vector3::One);
    Guarded([&] { entry.View->BindGameObject(containerRoot); });
}

void UIWnd::LoadLazy(const ContainerEntry& entry)
{
    if (entry.Ctrl->IsLazy && !entry.Ctrl->IsLoaded() && LoadContainerView(entry)) {
        entry.Ctrl->OnContainerLoaded(entry.View, InitData);
        entry.Ctrl->OnContainerShown(InitData);
    }
}

} // namespace QEL::UI
