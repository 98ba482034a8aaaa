#include "ui/touch/EngineInput.h"

#include "engine/input/Input.h"
#include "ui/input/InputMgr.h"

#include <algorithm>

namespace QEL {

int EngineInput::deviceTouchCount() const
{
    return Input::TouchCount();
}

void EngineInput::RegisterTouch()
{
    InputMgr::I().RegisterMultiPointTouch(this, {this, &EngineInput::OnTouchStateChanged});
}

void EngineInput::UnRegisterTouch()
{
    InputMgr::I().UnRegisterMultiPointTouch(this);
}

void EngineInput::OnTouchStateChanged(std::span<const Touch> touches)
{
    std::erase_if(mTouchies, [](const Ptr<EngineTouch>& touch) { return !touch->alive; });
    for (const Ptr<EngineTouch>& touch : mTouchies) {
        touch->alive = false;
    }
    for (const Touch& touch : touches) {
        Follow(touch);
    }
}

void EngineInput::Follow(const Touch& touch)
{
    Ptr<EngineTouch> finger;
    if (touch.Phase == TouchPhase::Began) {
        finger = mTouchies.emplace_back(New<EngineTouch>(touch.FingerId));
    } else {
        const auto known = std::ranges::find(mTouchies, touch.FingerId, &EngineTouch::fingerId);
        if (known == mTouchies.end()) {
            return;
        }
        finger = *known;
        finger->SetState(touch.IsLifted() ? MapTouchState::Release : MapTouchState::Touching);
    }
    finger->alive = !touch.IsLifted();
    finger->AddPosition(touch.Position);
}

} // namespace QEL
