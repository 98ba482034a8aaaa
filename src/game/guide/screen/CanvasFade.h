#pragma once

#include "engine/tasks/Task.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Q7::ScriptGame::Guide {

/// Fades the group from one alpha to another over scaled time, and ends with the end alpha set. Below 0.0001 s it
/// sets that at once.
engine::Task<> FadeCanvas(base::Ref<engine::CanvasGroup> group, float from, float to, float seconds);

} // namespace Q7::ScriptGame::Guide
