/*
 * Keeps one global mask window shown while at least one flag is set. Callers change single flags
 * through `SetState` or all of them through `SetShowFlags`, and both end in `OnFlagsChange`, which
 * shows or hides the window. The flags and one timer per flag live in a single shared state.
 */
#include "ui/mask/ScreenMaskFlagMgr.h"

#include "base/object/Immortal.h"
#include "core/frame/TimerManager.h"
#include "core/log/D.h"
#include "ui/mask/UIGlobalScreenMask.h"
#include "ui/window/WndMgr.h"

#include <map>

namespace QEL::UI {
namespace {

struct MaskState
{
    ScreenMaskFlag Flags = ScreenMaskFlag::None;
    std::map<ScreenMaskFlag, TimerHandler> Handlers;
};

MaskState& State()
{
    return Immortal<MaskState>();
}

} // namespace

ScreenMaskFlag ScreenMaskFlagMgr::ShowFlags()
{
    return State().Flags;
}

void ScreenMaskFlagMgr::SetShowFlags(ScreenMaskFlag flags)
{
    if (std::exchange(State().Flags, flags) != flags) {
        OnFlagsChange();
    }
}

void ScreenMaskFlagMgr::SetState(ScreenMaskFlag flag, bool state, float duration, const Action<>& onTimeEnd)
{
    D::I().Log("ScreenMaskFlag set flag [{0}] {1} duration = {2}", flag, state, duration);
    const int before = static_cast<int>(ShowFlags());
    const int bits = static_cast<int>(flag);
    SetShowFlags(static_cast<ScreenMaskFlag>(state ? before | bits : before & ~bits));

    TimerHandler& timer = State().Handlers[flag];
    // Stops the flag's earlier timer even when no new one follows, so an old countdown cannot undo
    // this call.
    timer.Stop();
    if (duration > 0) {
        timer = TimerManager::CountDown(duration, [flag, state, onTimeEnd] {
            SetState(flag, !state);
            onTimeEnd();
        });
    }
}

void ScreenMaskFlagMgr::OnFlagsChange()
{
    const bool isWanted = ShowFlags() != ScreenMaskFlag::None;
    // Asks the window itself, so a second flag on top of a first does not show it again.
    if (isWanted == UIGlobalScreenMask::CheckGlobalMaskShow()) {
        return;
    }
    if (isWanted) {
        D::I().Log("ShowGlobalMask ShowFlags = {0}", ShowFlags());
        WndMgr::Show<UIGlobalScreenMask>();
    } else {
        D::I().Log("HideGlobalMask ShowFlags = {0}", ShowFlags());
        WndMgr::Hide<UIGlobalScreenMask>();
    }
}

} // namespace QEL::UI
