/*
 * Counts labels up or down with one named coroutine per label. The coroutine keeps the starting
 * number, but reads the target from a shared map at each step, which is how a later AddNum
 * redirects a running count and how removing the entry stops it. The entry is removed when the
 * count ends by itself.
 */
#include "ui/helpers/CountingNumbers.h"

#include "base/containers/OrderedMap.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "core/frame/CoroutineMgr.h"
#include "core/text/NumberFormat.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/text/Text.h"

namespace QEL::UI::UIHelper {
namespace {

constexpr float kStepTime = 0.1f;

struct Counting
{
    /// The number that each running count is heading for, by its name.
    OrderedMap<std::string, std::int64_t> Targets;
};

OrderedMap<std::string, std::int64_t>& Targets()
{
    return Immortal<Counting>().Targets;
}

std::string RemainderSuffix(std::int64_t remainder)
{
    if (remainder == 0) {
        return {};
    }
    return Concat(remainder > 0 ? " <color=#8FF30EFF>+" : " <color=#D84B35FF> ",
                  Common::FormatNumberCombatPowerFull(remainder), "</color>");
}

struct Display
{
    void Show(std::int64_t number, std::int64_t remainder) const
    {
        const std::string digits =
            IsFull ? Common::FormatNumberCombatPowerFull(number) : Common::FormatRssNumber(number);
        // A zero remainder gives an empty suffix, which also clears a separate remainder label
        // from the step before.
        const std::string suffix = RemainderSuffix(ShowsRemainder ? remainder : 0);
        if (RemainderLabel) {
            RemainderLabel->SetText(suffix);
        }
        Label->SetText(RemainderLabel ? digits : digits + suffix);
    }

    Ref<Text> Label;
    Ref<Text> RemainderLabel;
    bool IsFull;
    bool ShowsRemainder;
};

// The parameters are taken by value because the coroutine outlives the call that starts it.
Routine AddNumGradually(std::string name, Display display, std::int64_t origin, float time, float delay)
{
    if (delay > 0) {
        co_await Delay(delay);
    }
    // The default 0.5 s makes 5 steps and so 6 displays, the first showing the origin. A time
    // below 0.1 s makes none, and the target is shown straight away.
    const int steps = std::max(static_cast<int>(time / kStepTime), 0);
    for (int step = 0; step <= steps; ++step) {
        if (step > 0) {
            co_await Delay(kStepTime);
        }
        const std::int64_t* target = Targets().Find(name);
        if (!target || !display.Label) {
            break;
        }
        // The last step takes the target itself, free of float rounding. From 0 to 1000 in 5
        // steps, step 2 shows 400 with 600 left; if the target then moves to 2000, step 3 shows
        // 1200, and the count still ends on time.
        std::int64_t shown = *target;
        if (step < steps) {
            const float share = static_cast<float>(step) / static_cast<float>(steps);
            shown = origin + static_cast<std::int64_t>(share * static_cast<float>(*target - origin));
        }
        display.Show(shown, step > 0 ? *target - shown : 0);
    }
    RemoveAddNumEffectTargets(name);
}

} // namespace

void AddNum(const Ref<Text>& text, std::int64_t originNum, std::int64_t targetNum, float time, bool needThousandFormat,
            bool showDiffNum, const Ref<Text>& diffText, float delay)
{
    if (!text) {
        return;
    }
    const std::string name = AddNumName(*text);
    // Has to be read before the target is written below, which would make the second test true. A
    // coroutine whose target was removed is still waiting for its next step and does not count as
    // counting.
    const bool isCounting = CoroutineMgr::HasCoroutine(name) && Targets().contains(name);
    // A new count always heads for the number asked now: a target left behind by a count that was stopped from
    // outside would otherwise make the text count to a stale number.
    Targets()[name] = targetNum;
    if (!isCounting) {
        const Display display{text, diffText, needThousandFormat, showDiffNum};
        // Such a waiting coroutine would otherwise find the new target and go on beside the new
        // one.
        CoroutineMgr::StopCoroutine(name);
        CoroutineMgr::StartCoroutine(AddNumGradually(name, display, originNum, time, delay), name);
    }
}

std::string AddNumName(const Text& text)
{
    return Format("addNum_{0}", text.InstanceId());
}

void RemoveAddNumEffectTargets(const std::string& name)
{
    Targets().erase(name);
}

} // namespace QEL::UI::UIHelper
