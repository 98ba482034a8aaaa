/*
 * Drives a component through its life. Refresh compares the enabled flag, the node's activity and
 * the dying flag with what has already run, then calls Awake, OnEnable or OnDisable to close the
 * gap. SetEnabled ends in it, and DestroyNow goes through Retire, Detach and removal from the
 * node, in that order. The scheduler is told of each start and stop, and the default pass methods
 * use it to drop out of their pass.
 */
#include "engine/scene/Component.h"

#include "base/log/Log.h"
#include "engine/scene/ComponentMemory.h"
#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Routine.h"

#include <atomic>
#include <utility>

namespace engine {

int detail::NextInstanceId()
{
    static std::atomic<int> last = 0;
    // Incremented before it is returned, so the first id is 1.
    return ++last;
}

Component::Component() : m_InstanceId(detail::NextInstanceId()) {}

// Under the address sanitizer every component has memory of its own, so that a use after freeing is still found.
#if defined(__SANITIZE_ADDRESS__)
#define Q7_COMPONENTS_APART
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q7_COMPONENTS_APART
#endif
#endif

void* Component::operator new(std::size_t size)
{
#ifdef Q7_COMPONENTS_APART
    return ::operator new(size);
#else
    return detail::ComponentMemory::Shared().Allocate(size);
#endif
}

void Component::operator delete(void* memory, std::size_t size) noexcept
{
#ifdef Q7_COMPONENTS_APART
    ::operator delete(memory, size);
#else
    detail::ComponentMemory::Shared().Free(memory, size);
#endif
}

// Over-aligned components are rare enough to take the common heap.
void* Component::operator new(std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}

void Component::operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept
{
    ::operator delete(memory, size, alignment);
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled)
{
    if (std::exchange(m_Enabled, enabled) != enabled && m_Node) {
        m_Node->NoteChange();
    }
    Refresh();
}

Ref<RunningRoutine> Component::StartRoutine(Routine routine, std::string name)
{
    if (!m_Node || !m_Node->ActiveInHierarchy()) {
        LogError("A routine cannot start on the inactive node '" + (m_Node ? m_Node->Name : "") + "'");
        return nullptr;
    }
    const auto running = New<RunningRoutine>(std::move(routine), std::move(name));
    // Ended routines test false and are cleared out here, which keeps the list from growing with
    // every start.
    std::erase_if(m_Routines, [](const Ref<RunningRoutine>& earlier) { return !earlier; });
    m_Routines.push_back(running);
    ComponentScheduler::AddRoutine(running);
    // Begin comes after both registrations, so code in the routine's first stretch can already
    // stop it by name or through StopAllRoutines.
    running->Begin();
    return running;
}

void Component::StopRoutine(const Ref<RunningRoutine>& routine)
{
    if (routine) {
        routine->Stop();
    }
}

void Component::StopRoutine(std::string_view name)
{
    for (const Ref<RunningRoutine>& routine : m_Routines) {
        if (routine && routine->Name() == name) {
            routine->Stop();
        }
    }
}

void Component::StopAllRoutines()
{
    // The list is moved out first, so a routine started or stopped during the loop cannot disturb
    // the iteration.
    for (const Ref<RunningRoutine>& routine : std::exchange(m_Routines, {})) {
        StopRoutine(routine);
    }
}

void Component::SetUpdateStep(UpdateStep* step)
{
    m_UpdateStep = step;
    ComponentScheduler::ChangeStep(*this);
}

void Component::FixedUpdate()
{
    ComponentScheduler::LeaveForGood(*this, FixedUpdatePass);
}

void Component::Update()
{
    ComponentScheduler::LeaveForGood(*this, UpdatePass);
}

void Component::LateUpdate()
{
    ComponentScheduler::LeaveForGood(*this, LateUpdatePass);
}

void Component::OnGUI()
{
    ComponentScheduler::LeaveForGood(*this, GuiPass);
}

// Calls the hooks that bring the component in line with its flags. A hook may change those flags, and so call this
// again from inside: each step therefore looks at them afresh.
void Component::Refresh()
{
    const auto nodeIsActive = [this] { return !m_Dying && m_Node && m_Node->ActiveInHierarchy(); };
    if (!m_Awoken && nodeIsActive()) {
        // Set before the hook, so that a nested Refresh cannot call Awake twice. While m_Waking is
        // set, that nested call also holds back OnEnable until Awake has returned.
        m_Awoken = true;
        m_Waking = true;
        Guarded([this] { Awake(); });
        m_Waking = false;
    }
    if (!nodeIsActive()) {
        StopAllRoutines();
    }
    // If Awake disabled the component, both sides are false here and OnEnable never runs.
    if (m_Waking || m_Running == (m_Enabled && nodeIsActive())) {
        return;
    }
    // Flipped before the hook runs, so a SetEnabled(false) inside OnEnable sees a running
    // component and calls OnDisable at once.
    m_Running = !m_Running;
    if (m_Running) {
        ComponentScheduler::Join(*this);
        Guarded([this] { OnEnable(); });
    } else {
        ComponentScheduler::Leave(*this);
        Guarded([this] { OnDisable(); });
    }
}

void Component::Retire()
{
    if (std::exchange(m_Dying, true)) {
        return;
    }
    // With m_Dying set the node counts as inactive, so this stops the routines and, if the
    // component was running, calls OnDisable before OnDestroy.
    Refresh();
    if (m_Awoken) {
        Guarded([this] { OnDestroy(); });
        // The node may still be active during OnDestroy, so routines started there have to be
        // stopped as well.
        StopAllRoutines();
    }
}

void Component::Detach()
{
    if (!IsDestroyed()) {
        Guarded([this] { OnDetached(); });
        MarkDestroyed();
    }
}

void Component::DestroyNow()
{
    if (m_Dying) {
        return;
    }
    Retire();
    Detach();
    if (m_Node) {
        // Skipped by Retire and Detach themselves, so a caller using those two directly has to
        // drop the node's entry itself.
        std::erase(m_Node->m_Components, this);
        m_Node->NoteChange();
    }
}

} // namespace engine
