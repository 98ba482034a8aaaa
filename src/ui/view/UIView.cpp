#include "ui/view/UIView.h"

#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/tasks/Wait.h"
#include "ui/window/UIWnd.h"

namespace QEL::UI {

void UIView::BindGameObject(const Ref<Node>& root)
{
    if (!root) {
        D::Error("BindGameObject root is null! path:{0}", assetPath());
        return;
    }
    Root = root;
    UIBinder::Bind(this, root, false);
    OnBind();
}

void UIView::Load()
{
    if (!Root) {
        BindGameObject(ResourceMgr::LoadGameObject(UIWnd::GetUIPrefabPath(assetPath())));
    }
}

Task<> UIView::LoadAsync()
{
    if (!Root) {
        BindGameObject(co_await ResourceMgr::LoadGameObjectAsync(UIWnd::GetUIPrefabPath(assetPath())));
    }
}

void UIView::Unload()
{
    m_IsUnloaded = true;
    Destroy(std::exchange(Root, nullptr));
}

Task<bool> UIView::WaitLoaded()
{
    co_await WaitUntil([this] { return Root || m_IsUnloaded; });
    co_return static_cast<bool>(Root);
}

} // namespace QEL::UI
