/*
 * Hands a recogniser the touches of a frame without the releases it was already given, and holds
 * the checks by which a touch is left to a scene object or to the mask layer. The list of counted
 * releases belongs to each recogniser, while the mask's slot is shared by them.
 */
#include "ui/gestures/Gesture.h"

#include "engine/scene/Node.h"
#include "map/view/IMapView.h"
#include "ui/mask/QELUIMaskLayer.h"
#include "ui/pointer/EventTriggerListener.h"

#include <algorithm>

namespace QEL {

bool Gesture::Update(Touches touches)
{
    // A release that is held back is still noted for the next frame: one listed in frames 5, 6 and
    // 7 passes in 5 and is dropped in 6 and 7.
    const std::vector<Ptr<ITouch>> counted = std::exchange(m_CountedReleases, {});
    std::vector<Ptr<ITouch>> present;
    for (const Ptr<ITouch>& touch : touches) {
        const bool isReleased = touch->state() == MapTouchState::Release;
        if (isReleased) {
            m_CountedReleases.push_back(touch);
        }
        if (!isReleased || std::ranges::find(counted, touch) == counted.end()) {
            present.push_back(touch);
        }
    }
    return Recognise(present);
}

Vector3 Gesture::WorldPositionOf(Vector2 screenPosition)
{
    return Map::IMapView::Current().GetMapHitPosition(screenPosition);
}

bool Gesture::IsTakenByListener(Vector3 worldPosition)
{
    const Ref<Node> hit = Map::IMapView::Current().Raycast(worldPosition);
    return hit && hit->GetComponentInParent<EventTriggerListener>();
}

bool Gesture::TakeMaskBlock()
{
    // The exchange empties the slot, so a second asker gets false until a mask is put there again.
    const Ref<UI::QELUIMaskLayer> mask = std::exchange(UI::QELUIMaskLayer::m_GlobalBlockClick, nullptr);
    return mask && mask->BlockClick();
}

} // namespace QEL
