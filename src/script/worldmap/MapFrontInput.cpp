/*
 * Forwards the map's input calls to the UI's touch classes, and turns a tap into a click on a
 * listener at the hit node or above it.
 */
#include "script/worldmap/MapFrontInput.h"

#include "engine/scene/Node.h"
#include "engine/ui/events/PointerData.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/touch/RawMapMgr.h"
#include "ui/touch/TouchManager.h"

namespace Q7::ScriptCore {

void MapFrontInput::Init()
{
    RawMapMgr::Init();
}

void MapFrontInput::Update()
{
    RawMapMgr::Update();
}

void MapFrontInput::RegisterTouch()
{
    TouchManager::RegisterTouch();
}

void MapFrontInput::UnRegisterTouch()
{
    TouchManager::UnRegisterTouch();
}

void MapFrontInput::Tap(const Ref<Node>& hit)
{
    if (const Ref<EventTriggerListener> listener = hit->GetComponentInParent<EventTriggerListener>(true)) {
        // The click carries default pointer data, not the place of the tap.
        PointerData data;
        listener->OnPointerClick(data);
    }
}

} // namespace Q7::ScriptCore
