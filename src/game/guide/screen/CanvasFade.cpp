/*
 * Runs an alpha fade frame by frame as an awaitable task, which a newer owner of the canvas can
 * cut short.
 */
#include "game/guide/screen/CanvasFade.h"

#include "engine/loop/Time.h"
#include "engine/tasks/Wait.h"

#include <algorithm>

namespace Q7::ScriptGame::Guide {

engine::Task<> FadeCanvas(base::Ref<engine::CanvasGroup> group, float from, float to, float seconds,
                          std::function<bool()> current)
{
    constexpr float kInstant = 0.0001f;
    if (seconds >= kInstant) {
        if (group) {
            group->SetAlpha(from);
        }
        float elapsed = 0;
        while (elapsed < seconds) {
            co_await engine::NextFrame();
            if (current && !current()) {
                co_return;
            }
            elapsed += engine::Time::DeltaTime();
            if (group) {
                // The last frame may overshoot: for a fade from 0 to 1 over 0.5 s, 0.6 s elapsed
                // is capped to alpha 1.
                group->SetAlpha(from + ((to - from) * std::min(elapsed / seconds, 1.0f)));
            }
        }
    }
    if (group) {
        group->SetAlpha(to);
    }
}

} // namespace Q7::ScriptGame::Guide
