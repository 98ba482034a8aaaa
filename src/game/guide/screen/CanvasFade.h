#pragma once

#include "engine/tasks/Task.h"
#include "engine/ui/canvas/CanvasGroup.h"

#include <functional>

namespace Q7::ScriptGame::Guide {

/// Fades the group from one alpha to another over scaled time, and ends with the end alpha set. Below 0.0001 s it
/// sets that at once. Once `current` turns false, at a frame's end, it stops and sets nothing more.
engine::Task<> FadeCanvas(base::Ref<engine::CanvasGroup> group, float from, float to, float seconds,
                          std::function<bool()> current = {});

} // namespace Q7::ScriptGame::Guide
