/*
 * Passes each frame's usable touches to the gestures and then lets the touch source finish its
 * frame.
 */
#include "ui/touch/RawMapMgr.h"

#include "ui/gestures/GestureManager.h"
#include "ui/touch/TouchManager.h"

#include <vector>

namespace QEL {

void RawMapMgr::Init()
{
    TouchManager::Init();
}

void RawMapMgr::Update()
{
    std::vector<Ptr<ITouch>> validTouches;
    for (int i = 0; i < TouchManager::touchCount(); ++i) {
        // A touch is dropped only if the UI blocks both click and drag; one that blocks just the
        // click can still pan.
        if (Ptr<ITouch> touch = TouchManager::GetTouch(i); !touch->blockUIClick() || !touch->blockUIDrag()) {
            validTouches.push_back(std::move(touch));
        }
    }
    GestureManager::Update(validTouches);
    TouchManager::Update();
}

} // namespace QEL
