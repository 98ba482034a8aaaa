/*
 * Hands out touches from one installed source and classifies each against the UI when it is first
 * fetched. `GetTouch` raycasts at the touch's position through `Classify`, which lets a mask layer
 * decide through `AskMask`, and stores the answer in the touch. Later fetches reuse that answer
 * until the touch is reset. `Init` has to come before counting or fetching, while the other calls
 * pass through `TellSource`, which does nothing without a source.
 */
#include "ui/touch/TouchManager.h"

#include "base/object/Immortal.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/mask/QELUIMaskLayer.h"
#include "ui/touch/EngineInput.h"

namespace QEL {

using UI::QELUIMaskLayer;

namespace {

// The single holder of the source, empty until `Init` fills it.
Ptr<ITouchManagerImpl>& Source()
{
    return Immortal<Ptr<ITouchManagerImpl>>();
}

void TellSource(void (ITouchManagerImpl::*step)())
{
    if (Source()) {
        std::invoke(step, *Source());
    }
}

UiCover AskMask(QELUIMaskLayer& mask, Vector2 position)
{
    // A mask's position tests, where set, overwrite its stored flags before these are read;
    // without a test the flags count as they stand.
    if (mask.JudgePostionDrag) {
        mask.BlockDrag = mask.JudgePostionDrag(position);
    }
    if (mask.JudgePostionClick) {
        mask.SetBlockClick(mask.JudgePostionClick(position));
    }
    return {.IsOverUi = true, .BlocksClick = mask.BlockClick(), .BlocksDrag = mask.BlockDrag};
}

/// The front hit decides: a mask layer as it is set, any other UI blocks everything, and a collider nothing.
UiCover Classify(Vector2 position)
{
    // Cleared first, so that a mask from an earlier touch does not remain when this one hits none.
    QELUIMaskLayer::m_GlobalBlockClick = nullptr;
    const Ref<EventSystem> events = EventSystem::Current();
    const std::vector<PointerHit> hits = events ? events->RaycastAll(position) : std::vector<PointerHit>();
    if (hits.empty()) {
        return {};
    }
    const Node& hit = *hits.front().Target;
    const bool isUi = hit.Layer() == Layers::kUi || RectTransform::Of(hit);
    // A UI node answers only for itself, while a collider also takes a mask from its parents.
    const Ref<QELUIMaskLayer> mask =
        isUi ? hit.GetComponent<QELUIMaskLayer>() : hit.GetComponentInParent<QELUIMaskLayer>();
    if (!mask) {
        // A collider without a mask still counts as over the UI, but blocks neither click nor
        // drag.
        return {.IsOverUi = true, .BlocksClick = isUi, .BlocksDrag = isUi};
    }
    QELUIMaskLayer::m_GlobalBlockClick = mask;
    return AskMask(*mask, position);
}

} // namespace

void TouchManager::Init(Ptr<ITouchManagerImpl> source)
{
    // A later call changes nothing, and the source passed to it is not used.
    if (!Source()) {
        Source() = source ? std::move(source) : New<EngineInput>();
    }
}

int TouchManager::touchCount()
{
    return Source()->touchCount();
}

int TouchManager::deviceTouchCount()
{
    return Source()->deviceTouchCount();
}

Ptr<ITouch> TouchManager::GetTouch(int index)
{
    Ptr<ITouch> touch = Source()->GetTouch(index);
    if (!touch->debugFlagIsSet()) {
        // Marked first, because a mask's own test may ask for the touch.
        touch->SetUiCover({});
        touch->SetUiCover(Classify(touch->position()));
    }
    return touch;
}

void TouchManager::ClearTouches()
{
    TellSource(&ITouchManagerImpl::ClearTouches);
}

void TouchManager::Update()
{
    TellSource(&ITouchManagerImpl::Update);
}

void TouchManager::RegisterTouch()
{
    TellSource(&ITouchManagerImpl::RegisterTouch);
}

void TouchManager::UnRegisterTouch()
{
    TellSource(&ITouchManagerImpl::UnRegisterTouch);
}

} // namespace QEL
