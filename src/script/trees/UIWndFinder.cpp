/*
 * Finds a node by window name and child path, and keeps the window's root for later calls.
 */
#include "script/trees/UIWndFinder.h"

#include "ui/helpers/Nodes.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptCore {

Ref<Node> UIWndFinder::Get()
{
    // Cleared first, so a failed lookup does not return an earlier node.
    Output.SetValue(nullptr);
    if (!WndObject.Value()) {
        if (const Ptr<UIWnd> window = WndMgr::Get(WndName.Value()); window && window->IsLogicShown()) {
            WndObject.SetValue(window->gameObject);
        }
    }
    if (WndObject.Value() && !ChildPath.Value().empty()) {
        Output.SetValue(UIHelper::GetChild(WndObject.Value(), ChildPath.Value(), true));
    }
    return Output.Value();
}

} // namespace Q7::ScriptCore
