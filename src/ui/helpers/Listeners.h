#pragma once

#include "core/events/ListenerKey.h"
#include "ui/Fwd.h"
#include "ui/pointer/EventTriggerType.h"
#include "ui/pointer/PointerHandler.h"

#include <string_view>

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL::UI::UIHelper {

// These never add an `EventTriggerListener`: a node without one is a logged error.
void AddListener(const Ref<Node>& node, EventTriggerType type, PointerHandler handler);
void AddListener(const Ref<Node>& node, EventTriggerType type, std::string_view path, PointerHandler handler);
void RemoveListener(const Ref<Node>& node, EventTriggerType type);
void RemoveListener(const Ref<Node>& node);
Ref<EventTriggerListener> ClearListener(const Ref<Node>& node, EventTriggerType type, std::string_view path = {});

/// Reports the screen position of a tap outside the rectangle. A touch that moved is no tap.
void RegisterClickEmpty(const ListenerKey& listener, const Ref<RectTransform>& area, Action<Vector2> onClickEmpty);
/// Reports every touch that begins outside the rectangle.
void RegisterClickEmptyByBegin(const ListenerKey& listener, const Ref<RectTransform>& area,
                               Action<Vector2> onClickEmpty);
void UnRegisterClickEmpty(const ListenerKey& listener);

} // namespace QEL::UI::UIHelper
