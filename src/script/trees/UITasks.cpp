/*
 * Implements the tree actions that show, hide and find windows by name, switch nodes on or off,
 * and wait for such states. Actions with one step do it in the start hook or the first update. The
 * waiting ones return Running and compare the base's elapsed time with their limit on each update.
 * RegisterTreeTypes makes the types and their fields known to reflection by name.
 */
#include "script/trees/UITasks.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "script/trees/CustomConditional.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptCore {

TaskStatus HideWnd::OnCustomUpdate()
{
    WndMgr::Hide(WndName.Value());
    return TaskStatus::Success;
}

void OpenWnd::OnCustomStart()
{
    // The registry knows the game's windows by their class name alone; "UI." is only the namespace the log shows.
    m_Window = WndMgr::Show(WndName.Value());
    // A window that could not be shown clears the output, so a node from an earlier run is not
    // left in it.
    Wnd.SetValue(m_Window ? m_Window->gameObject : nullptr);
}

TaskStatus OpenWnd::OnCustomUpdate()
{
    return m_Window ? TaskStatus::Success : TaskStatus::Failure;
}

// With no node found nothing is switched, and the action still succeeds through the inherited
// update.
void SetObjectActive::OnCustomStart()
{
    if (const Ref<Node> found = WndFinder.Get()) {
        found->SetActive(Active.Value());
    }
}

void WaitObjectActive::OnCustomStart()
{
    // Looked up once per start: if the node is not there yet, the first update fails instead of
    // waiting for it.
    m_Found = WndFinder.Get();
}

TaskStatus WaitObjectActive::OnCustomUpdate()
{
    if (!m_Found) {
        return TaskStatus::Failure;
    }
    // Tested before the limit, so a match on the very update where the time runs out still
    // succeeds.
    if (m_Found->ActiveInHierarchy() == IsActive.Value()) {
        return TaskStatus::Success;
    }
    // The default of -1 waits without end; with a limit of 2, an update at 2.5 seconds fails.
    if (MaxWaitingTime.Value() > 0 && ActionTime() >= MaxWaitingTime.Value()) {
        return TaskStatus::Failure;
    }
    return TaskStatus::Running;
}

TaskStatus WaitWndHide::OnCustomUpdate()
{
    if (ActionTime() < MaxWaitingTime.Value()) {
        return TaskStatus::Running;
    }
    WndMgr::Hide(WndName.Value());
    return TaskStatus::Success;
}

TaskStatus WaitWndShown::OnCustomUpdate()
{
    if (const Ptr<UIWnd> window = WndMgr::Get(WndName.Value()); window && window->IsLogicShown()) {
        return TaskStatus::Success;
    }
    // Zero or a negative limit does not mean an endless wait here: the first update fails unless
    // the window is already shown.
    return ActionTime() >= MaxWaitingTime.Value() ? TaskStatus::Failure : TaskStatus::Running;
}

void RegisterTreeTypes()
{
    Reflect<UIWndFinder>("UIWndFinder")
        .Field("WndName", &UIWndFinder::WndName)
        .Field("WndObject", &UIWndFinder::WndObject)
        .Field("ChildPath", &UIWndFinder::ChildPath)
        .Field("Output", &UIWndFinder::Output);
    Reflect<ActionMaskOperate>("ActionMaskOperate")
        .Field("HideAtStart", &ActionMaskOperate::HideAtStart)
        .Field("OpenAtEnd", &ActionMaskOperate::OpenAtEnd);
    Reflect<CustomAction, TreeNode>("CustomAction")
        .Field("ActionId", &CustomAction::ActionId)
        .Field("MaskOperate", &CustomAction::MaskOperate);
    Reflect<CustomConditional, TreeNode>("CustomConditional");
    Reflect<HideWnd, CustomAction>("HideWnd").Field("WndName", &HideWnd::WndName);
    Reflect<OpenWnd, CustomAction>("OpenWnd").Field("WndName", &OpenWnd::WndName).Field("Wnd", &OpenWnd::Wnd);
    Reflect<SetObjectActive, CustomAction>("SetObjectActive")
        .Field("WndFinder", &SetObjectActive::WndFinder)
        .Field("Active", &SetObjectActive::Active);
    Reflect<WaitObjectActive, CustomAction>("WaitObjectActive")
        .Field("WndFinder", &WaitObjectActive::WndFinder)
        .Field("IsActive", &WaitObjectActive::IsActive)
        .Field("MaxWaitingTime", &WaitObjectActive::MaxWaitingTime);
    Reflect<WaitWndHide, CustomAction>("WaitWndHide")
        .Field("WndName", &WaitWndHide::WndName)
        .Field("MaxWaitingTime", &WaitWndHide::MaxWaitingTime);
    Reflect<WaitWndShown, CustomAction>("WaitWndShown")
        .Field("WndName", &WaitWndShown::WndName)
        .Field("MaxWaitingTime", &WaitWndShown::MaxWaitingTime);
}

} // namespace Q7::ScriptCore
