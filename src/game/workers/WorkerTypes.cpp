/*
 * Registers the worker widgets and windows by name and turns worker enum values into text. The
 * `ToString` overloads work in two ways: enums numbered 0, 1, 2 and so on index a constant table
 * through `NameAt`, while the bit-valued job state goes through a switch. Both give "?" for a
 * value without a name, so a number cast from outside never reads past a table. The texts are
 * string literals, so callers may keep the pointer and never free it.
 */
#include "game/workers/WorkerTypes.h"

#include "game/workers/WorkerConfig.h"
#include "game/workers/ui/ImgLine.h"
#include "game/workers/ui/UIAllotBorderItemContainer.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "game/workers/ui/UIPopWorkerSelectContainer.h"
#include "game/workers/ui/UISatisfactionRecord.h"
#include "game/workers/ui/UIWorkerAllotContainer.h"
#include "game/workers/ui/UIWorkerAssignComponent.h"
#include "game/workers/ui/UIWorkerDailySatisfy.h"
#include "game/workers/ui/UIWorkerGlobalAllot.h"
#include "game/workers/ui/UIWorkerOfflineReport.h"
#include "game/workers/ui/UIWorkerSatisfyReport.h"
#include "game/workers/ui/UIWorkerSatisfyReward.h"
#include "game/workers/ui/UIWorkerSchedule.h"
#include "script/widgets/WorkerBorders.h"
#include "ui/window/WndRegistry.h"

#include <array>

namespace Q7::ScriptGame::Worker {
namespace {

// The sign is tested before the cast, because a negative index turned into `size_t` becomes a huge
// number. With the 19 action names, 18 gives "Cooking", while 19 and -1 give "?".
template <size_t N>
const char* NameAt(const std::array<const char*, N>& names, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)] : "?";
}

} // namespace

void RegisterWorkerTypes()
{
    AnimationClipMotionCurveInfo::RegisterType();
    // The frames of the worker windows come from the script core; a game without it still opens them.
    UIWorkerBorder::RegisterType();
    UIWorkerBuffLines::RegisterType();
    UIWorkerBorderBuff::RegisterType();
    UIWorkerBorderCircleBuff::RegisterType();
    UIWorkerCompareBorderItem::RegisterType();
    ImgLine::RegisterType();
    UIRecordComponent::RegisterType();
    UIWorkerAssignComponent::RegisterType();
    // The first type of this call is the window; the views after it are parts that it is
    // registered together with.
    WndRegistry::Register<UIPopWorkerSelect, UIAllotBorderItemContainerView, UIPopWorkerSelectContainerView>();
    WndRegistry::Register<UIWorkerGlobalAllot, UIWorkerSatisfyContainerView, UIWorkerAllotContainerView,
                          UIAllotBigItemContainerView, UIPopAllotPreView, TitleCompareItemView, CompareItemView>();
    WndRegistry::Register<UIWorkerSatisfyReport, UIWorkerOfflineReport, UIWorkerDailySatisfy, UIWorkerSatisfyReward,
                          UIWorkerSchedule>();
}

const char* ToString(WorkerActionState state)
{
    // A name's position is its enum value: `Move` is 3 and stands fourth. A state added to the
    // enum needs its name at the same place here, or every later name shifts by one.
    static constexpr std::array names{"None",        "Idle",      "Relax",      "Move",       "Loading",
                                      "Unload",      "Knock",     "KnockStand", "Collection", "Diving",
                                      "Debarkation", "OutOfHome", "InHome",     "TakeFood",   "Sleep",
                                      "WakeUp",      "SeekHelp",  "Rescue",     "Cooking"};
    return NameAt(names, static_cast<int32_t>(state));
}

const char* ToString(WorkerJobState state)
{
    // Job states are single bits up to 2048, so a table by value would be nearly all gaps. Without
    // a `default`, a compiler that checks switches can warn when a new state has no case.
    switch (state) {
    case WorkerJobState::None:
        return "None";
    case WorkerJobState::Free:
        return "Free";
    case WorkerJobState::Gather:
        return "Gather";
    case WorkerJobState::Build:
        return "Build";
    case WorkerJobState::Meal:
        return "Meal";
    case WorkerJobState::Sleeping:
        return "Sleeping";
    case WorkerJobState::Rest:
        return "Rest";
    case WorkerJobState::BackUnload:
        return "BackUnload";
    case WorkerJobState::SeekHelp:
        return "SeekHelp";
    case WorkerJobState::Rescue:
        return "Rescue";
    case WorkerJobState::BuildInteraction:
        return "BuildInteraction";
    case WorkerJobState::EnterHouse:
        return "EnterHouse";
    case WorkerJobState::Repair:
        return "Repair";
    }
    // Reached by a value that is no single listed state, such as 6, which is `Gather` and `Build`
    // together.
    return "?";
}

const char* ToString(CommandType type)
{
    // In the order of `CommandType`, whose numbers differ from the job states of the same name:
    // `Build` is 0 here and 4 there.
    static constexpr std::array names{
        "Build",      "Gather",           "Rest",  "Meal", "Sleeping", "SeekHelp", "Rescue",
        "EnterHouse", "BuildInteraction", "Repair"};
    return NameAt(names, static_cast<int32_t>(type));
}

const char* ToString(CommandSource source)
{
    static constexpr std::array names{"Player", "Client", "Server"};
    return NameAt(names, static_cast<int32_t>(source));
}

} // namespace Q7::ScriptGame::Worker
