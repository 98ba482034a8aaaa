#include "ui/helpers/Nodes.h"

#include "core/log/D.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayout.h"
#include "ui/root/UIRootMgr.h"

namespace QEL::UI::UIHelper {

Ref<Node> GetChild(const Ref<Node>& node, std::string_view path, bool fuzzy)
{
    return UIRootMgr::GetChildByPath(node, path, fuzzy);
}

std::string GetNodePath(const Ref<Node>& parent, const Ref<Node>& node)
{
    std::string path = node->Name;
    for (Ref<Node> above = node->Parent(); above && above != parent; above = above->Parent()) {
        path.insert(0, above->Name + "/");
    }
    return path;
}

void SetActive(const Ref<Node>& node, std::string_view childPath, bool active, bool fuzzy)
{
    SetActiveWithCheck(GetChild(node, childPath, fuzzy), active);
}

void SetLocalScale(const Ref<Node>& node, std::string_view childPath, Vector3 scale)
{
    if (const Ref<Node> child = GetChild(node, childPath)) {
        child->SetLocalScale(scale);
    }
}

void SetSelectable(const Ref<Node>& node, std::string_view childPath, bool interactable)
{
    if (const Ref<Selectable> control = GetComponent<Selectable>(node, childPath)) {
        control->SetInteractable(interactable);
    }
}

void SetActiveWithCheck(const Ref<Node>& node, bool active)
{
    if (node) {
        node->SetActive(active);
    }
}

void SetProgress(const Ref<Node>& node, std::string_view childPath, float progress)
{
    if (const Ref<Slider> slider = GetComponent<Slider>(node, childPath)) {
        slider->SetValue(progress);
    } else {
        D::Error("[UIHelper] Progress component on {0} not found", childPath);
    }
}

void RebuildParentLayout(const Ref<Node>& item)
{
    if (!item) {
        return;
    }
    for (const Ref<LinearLayout>& layout : item->GetComponentsInParent<LinearLayout>()) {
        LayoutRebuilder::RebuildNow(layout->GetRectTransform());
    }
}

} // namespace QEL::UI::UIHelper
