#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/Fwd.h"
#include "engine/ui/events/EventDispatch.h"
#include "engine/ui/events/PointerData.h"

#include <functional>
#include <string_view>

namespace engine {
class Camera;
struct Touch;
} // namespace engine

// What lies under a point of the screen. Main thread only.
namespace QEL::Common {

/// The point at height `y` under a screen position. It is not finite if the camera looks along the plane.
Vector3 ScreenPointToWorldXZPlane(const Ref<Camera>& camera, Vector2 screenPosition, float y = 0);
Vector3 ViewPointToWorldXZPlane(const Ref<Camera>& camera, Vector2 viewPosition, float y = 0);

/// Where the finger was in the frame before.
Vector2 LastPosition(const Touch& touch);

/// Hands `deliver` the first node under the pointer that is neither the one it hit nor named `skippedObjName`.
/// A call from inside `deliver` does nothing.
void PassUIEvent(const PointerData& pointer, const std::function<void(const Ref<Node>&)>& deliver,
                 std::string_view skippedObjName, std::string_view debugInfo);

/// Lets an event, such as `&IPointerClickHandler::OnPointerClick`, fall through to what lies underneath.
template <class Handler>
void PassUIEvent(PointerData& pointer, void (Handler::*event)(PointerData&), std::string_view skippedObjName = {},
                 std::string_view debugInfo = {})
{
    const auto deliver = [&](const Ref<Node>& node) { ExecuteUpward(node, event, pointer); };
    PassUIEvent(pointer, deliver, skippedObjName, debugInfo);
}

} // namespace QEL::Common
