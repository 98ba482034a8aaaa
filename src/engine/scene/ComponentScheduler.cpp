/*
 * Runs the per-frame hooks of enabled components from four lists, one for each pass, in list
 * order. A component comes in through `Join`, waits among the unstarted until `Start` has taken it
 * up, and then gets a place in the list of every pass that it uses. It remembers each place as a
 * slot number, and slot and list position must agree whenever a component is unlisted or changes
 * its step. Leaving therefore only blanks the entry, and the gaps are closed when the next run of
 * that pass begins. Routines have a list of their own, which `ResumeRoutines` advances.
 */
#include "engine/scene/ComponentScheduler.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Routine.h"

namespace engine {
namespace {

/// How many members ahead a pass asks for the next ones' first lines.
constexpr std::size_t kLookAhead = 4;

/// A component of a pass and, in the update pass, what steps in its place: a pass over many components then reads
/// only this list and the steps.
struct Member
{
    Component* Owner;
    UpdateStep* Step;
};

/// The components of one pass. One that leaves becomes a gap, so that the list may change while it is walked.
struct PassList
{
    std::vector<Member> Members;
    bool HasGaps = false;
};

struct Schedule
{
    std::array<PassList, 4> Passes;
    // An entry may be gone, disabled or present twice by the time its turn comes; `Start` sorts
    // that out, so `Leave` need not search here.
    std::vector<Ref<Component>> Unstarted;
    std::vector<Ptr<RunningRoutine>> Routines;
};

Schedule& TheSchedule()
{
    return Immortal<Schedule>();
}

} // namespace

void ComponentScheduler::Start()
{
    std::vector<Ref<Component>>& unstarted = TheSchedule().Unstarted;
    // A `Start` hook may enable further components, which join the emptied list and are started in
    // the next round, still before the pass begins.
    while (!unstarted.empty()) {
        for (const Ref<Component>& entry : std::exchange(unstarted, {})) {
            Component* const component = entry.Get();
            // One that no longer runs is dropped with `m_Started` still false, so its next `Join`
            // queues it again. For one queued twice, the exchange lets only the first entry
            // through.
            if (component && component->m_Running && !std::exchange(component->m_Started, true)) {
                // Listed before its hook runs: if `Start` disables the component, `Leave` then
                // finds the slots and takes it out again.
                List(*component);
                Guarded([component] { component->Start(); });
            }
        }
    }
}

template <Component::Pass pass, void (Component::*hook)()>
void ComponentScheduler::RunPass()
{
    Start();
    Compact(pass);
    const std::vector<Member>& members = TheSchedule().Passes[pass].Members;
    // The count is taken once, so members that hooks add during the pass wait for the next one.
    for (std::size_t i = 0, count = members.size(); i < count; ++i) {
        // A hook may add members and so move the list: each entry is read afresh.
        const Member member = members[i];
        // Many members wait on memory: the one a few places ahead is asked for now.
        if (i + kLookAhead < count) {
            const Member& ahead = members[i + kLookAhead];
            __builtin_prefetch(ahead.Step != nullptr ? static_cast<const void*>(ahead.Step) : ahead.Owner);
        }
        // It left after `Compact` ran, perhaps through a hook earlier in this same pass.
        if (member.Owner == nullptr) {
            continue;
        }
        try {
            if (pass == Component::UpdatePass && member.Step != nullptr) {
                member.Step->StepUpdate();
            } else {
                (member.Owner->*hook)();
            }
        } catch (...) {
            LogCurrentException();
        }
    }
}

void ComponentScheduler::FixedUpdate()
{
    RunPass<Component::FixedUpdatePass, &Component::FixedUpdate>();
}

void ComponentScheduler::Update()
{
    RunPass<Component::UpdatePass, &Component::Update>();
}

void ComponentScheduler::LateUpdate()
{
    RunPass<Component::LateUpdatePass, &Component::LateUpdate>();
}

void ComponentScheduler::Gui()
{
    RunPass<Component::GuiPass, &Component::OnGUI>();
}

void ComponentScheduler::ResumeRoutines(WaitPoint point)
{
    std::vector<Ptr<RunningRoutine>>& routines = TheSchedule().Routines;
    // Routines added while others advance lie behind `count` and get their first turn at the next
    // call. Finished ones are erased only after the walk, so the indices hold.
    for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
        routines[i]->Advance(point);
    }
    std::erase_if(routines, [](const Ptr<RunningRoutine>& routine) { return routine->IsDestroyed(); });
}

template <class Notice>
void ComponentScheduler::NotifyAll(Notice notice)
{
    for (const Ref<Component>& component : SceneManager::FindComponents<Component>()) {
        // An earlier notice may have destroyed this one, and a component that has not woken is
        // told nothing.
        if (component && component->m_Awoken) {
            Guarded([&] { notice(*component); });
        }
    }
}

void ComponentScheduler::NotifyPause(bool paused)
{
    NotifyAll([paused](Component& component) { component.OnApplicationPause(paused); });
}

void ComponentScheduler::NotifyFocus(bool focused)
{
    NotifyAll([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void ComponentScheduler::NotifyQuit()
{
    NotifyAll([](Component& component) { component.OnApplicationQuit(); });
}

void ComponentScheduler::Join(Component& component)
{
    // A component that is enabled again goes to the end of the lists, not back to its old place.
    if (component.m_Started) {
        List(component);
    } else {
        TheSchedule().Unstarted.push_back(&component);
    }
}

void ComponentScheduler::Leave(Component& component)
{
    for (int pass = 0; pass < Component::PassCount; ++pass) {
        Unlist(component, pass);
    }
}

void ComponentScheduler::LeaveForGood(Component& component, Component::Pass pass)
{
    Unlist(component, pass);
    // Set after `Unlist`, which leaves `kUnlisted` behind; `List` passes over `kUnused`, so
    // enabling does not bring the component back into this pass.
    component.m_Slots[pass] = Component::kUnused;
}

void ComponentScheduler::AddRoutine(Ptr<RunningRoutine> routine)
{
    TheSchedule().Routines.push_back(std::move(routine));
}

void ComponentScheduler::ChangeStep(Component& component)
{
    // The list holds its own copy of the step pointer. An unlisted component needs nothing here,
    // since `List` reads the step when it adds it.
    if (const int slot = component.m_Slots[Component::UpdatePass]; slot >= 0) {
        TheSchedule().Passes[Component::UpdatePass].Members[slot].Step = component.m_UpdateStep;
    }
}

void ComponentScheduler::List(Component& component)
{
    for (int pass = 0; pass < Component::PassCount; ++pass) {
        // A slot that is already taken fails this test too, so listing twice makes no second
        // entry.
        if (component.m_Slots[pass] == Component::kUnlisted) {
            std::vector<Member>& members = TheSchedule().Passes[pass].Members;
            component.m_Slots[pass] = static_cast<int>(members.size());
            members.push_back({&component, pass == Component::UpdatePass ? component.m_UpdateStep : nullptr});
        }
    }
}

void ComponentScheduler::Unlist(Component& component, int pass)
{
    if (int& slot = component.m_Slots[pass]; slot >= 0) {
        PassList& list = TheSchedule().Passes[pass];
        // The entry is blanked, not erased, so that a running pass and the other slots stay right.
        // Of slots 0, 1 and 2, when 1 leaves, 2 remains 2 until `Compact` makes it 1.
        list.Members[std::exchange(slot, Component::kUnlisted)] = {nullptr, nullptr};
        list.HasGaps = true;
    }
}

void ComponentScheduler::Compact(Component::Pass pass)
{
    PassList& list = TheSchedule().Passes[pass];
    if (std::exchange(list.HasGaps, false)) {
        std::erase_if(list.Members, [](const Member& member) { return member.Owner == nullptr; });
        for (std::size_t slot = 0; slot < list.Members.size(); ++slot) {
            list.Members[slot].Owner->m_Slots[pass] = static_cast<int>(slot);
        }
    }
}

} // namespace engine
