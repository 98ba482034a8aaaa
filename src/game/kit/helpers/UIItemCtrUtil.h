#pragma once

#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptCore {
class UIWorkerBorder;
} // namespace Q7::ScriptCore

namespace Q7::ScriptGame::UIItemCtrUtil {

/// The frame shows the worker: the quality frame, round or square, and the head; 0 gives the empty frame.
void FreshByWorkerId(const Ref<UIWorkerBorder>& frame, std::int64_t workerId, bool useCircleBg = false);

} // namespace Q7::ScriptGame::UIItemCtrUtil
