/*
 * Creates the root node on the first Init only, so that a repeated Init keeps the node and the
 * windows under it.
 */
#include "ui/root/UIRootMgr.h"

#include "core/scene/Hierarchy.h"
#include "engine/scene/SceneManager.h"

namespace QEL::UI {

void UIRootMgr::Init()
{
    if (!UIRoot) {
        UIRoot = Node::Create("UIRoot");
        SceneManager::KeepAcrossLoads(UIRoot);
    }
}

Ref<Node> UIRootMgr::GetChildByPath(const Ref<Node>& root, std::string_view path, bool fuzzy)
{
    // An empty path means the root itself, and a null root gives null.
    return root && !path.empty() ? Common::FindChildByPath(root, path, fuzzy) : root;
}

} // namespace QEL::UI
