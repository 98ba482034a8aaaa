/*
 * Makes each registered window and view, loads the template that it names and writes down where
 * the two do not fit. One list goes through all the checks, so a fault in one template does not
 * keep the next from being checked.
 */
#include "support/ui/ViewChecks.h"

#include "base/text/Format.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "support/base/KeptState.h"
#include "ui/helpers/Nodes.h"
#include "ui/window/WndRegistry.h"

namespace test {
namespace {

using namespace QEL;
using namespace QEL::UI;

using Faults = std::vector<std::string>;

// The windows that a test registers for itself are not the next test's to check.
[[maybe_unused]] const bool kWindowsKept =
    KeepForEachTest([] { return [registered = WndRegistry::Current()] { WndRegistry::Restore(registered); }; });

void Check(const std::string& templateName, const Ptr<UIView>& view, const std::vector<UIWnd::ContainerEntry>& panels,
           Faults& faults)
{
    // The test for the template comes before the load, so the early return leaves no node behind.
    const std::string path = UIWnd::GetUIPrefabPath(templateName);
    if (!ResourceMgr::Exists(path)) {
        faults.push_back(Format("{0}: no such template", templateName));
        return;
    }
    const Ref<Node> root = ResourceMgr::LoadGameObject(path);
    // A window may have no view; then only its template and the places for its sub-panels are
    // checked.
    for (const std::string& fault : view ? UIBinder::FindFaults(*view, root) : Faults()) {
        faults.push_back(Format("{0}: {1}", templateName, fault));
    }
    for (const UIWnd::ContainerEntry& panel : panels) {
        if (!UIHelper::GetChild(root, panel.NodePath)) {
            faults.push_back(Format("{0}: no node \"{1}\" for a sub-panel", templateName, panel.NodePath));
        }
        // A sub-panel is checked even when its place is missing. It is passed no panels of its
        // own, so the recursion ends one level down.
        Check(panel.View->assetPath(), panel.View, {}, faults);
    }
    // Destroyed at once, as no frame runs between one template and the next to clear it away.
    DestroyImmediate(root);
}

} // namespace

std::vector<std::string> FindViewFaults()
{
    Faults faults;
    for (const WndClass* type : WndRegistry::Windows()) {
        const Ptr<UIWnd> window = type->Create();
        Check(window->TemplateName(), window->CreateView(), window->Containers(), faults);
    }
    for (const WndRegistry::ViewFactory create : WndRegistry::Views()) {
        const Ptr<UIView> view = create();
        Check(view->assetPath(), view, {}, faults);
    }
    return faults;
}

} // namespace test
