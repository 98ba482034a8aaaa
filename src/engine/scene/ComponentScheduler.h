#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Wait.h"

namespace engine {

/// Calls the per-frame hooks of the enabled components, in the order in which they were enabled, and their routines.
/// Only the frame loop and `Component` use it.
class ComponentScheduler
{
public:
    static void Start();
    static void FixedUpdate();
    static void Update();
    static void LateUpdate();
    static void Gui();
    static void ResumeRoutines(WaitPoint point);

    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();

private:
    friend class Component;

    static void Join(Component& component);
    static void Leave(Component& component);
    static void LeaveForGood(Component& component, Component::Pass pass);
    static void AddRoutine(Ptr<RunningRoutine> routine);
    static void ChangeStep(Component& component);

    static void List(Component& component);
    static void Unlist(Component& component, int pass);
    static void Compact(Component::Pass pass);
    template <Component::Pass pass, void (Component::*hook)()>
    static void RunPass();
    template <class Notice>
    static void NotifyAll(Notice notice);
};

} // namespace engine
