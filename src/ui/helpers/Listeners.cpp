#include "ui/helpers/Listeners.h"

#include "core/log/D.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/helpers/Nodes.h"
#include "ui/input/InputMgr.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/root/UICamera.h"

namespace QEL::UI::UIHelper {
namespace {

constexpr std::string_view kListenerName = "EventTriggerListener";

Ref<EventTriggerListener> ListenerOn(const Ref<Node>& node)
{
    auto listener = node->GetComponent<EventTriggerListener>();
    if (!listener) {
        D::Error("Component {0} not found on {1}", kListenerName, node->Name);
    }
    return listener;
}

Ref<EventTriggerListener> ListenerAt(const Ref<Node>& node, std::string_view path)
{
    auto listener = GetComponent<EventTriggerListener>(node, path);
    if (!listener) {
        D::Error("Component {0} not found", kListenerName);
    }
    return listener;
}

InputMgr::TouchCallback WhenOutside(const Ref<RectTransform>& area, Action<Vector2> onClickEmpty)
{
    return {area, [area, onClickEmpty = std::move(onClickEmpty)](const Touch& touch) {
                if (!area->ContainsScreenPoint(touch.Position, UICamera::Instance().Get())) {
                    onClickEmpty(touch.Position);
                }
            }};
}

} // namespace

void AddListener(const Ref<Node>& node, EventTriggerType type, PointerHandler handler)
{
    if (const auto listener = ListenerOn(node)) {
        listener->AddListener(type, std::move(handler));
    }
}

void AddListener(const Ref<Node>& node, EventTriggerType type, std::string_view path, PointerHandler handler)
{
    if (const auto listener = ListenerAt(node, path)) {
        listener->AddListener(type, std::move(handler));
    }
}

void RemoveListener(const Ref<Node>& node, EventTriggerType type)
{
    if (const auto listener = ListenerOn(node)) {
        listener->RemoveListener(type);
    }
}

void RemoveListener(const Ref<Node>& node)
{
    if (const auto listener = ListenerOn(node)) {
        listener->RemoveAllListener();
    }
}

Ref<EventTriggerListener> ClearListener(const Ref<Node>& node, EventTriggerType type, std::string_view path)
{
    auto listener = ListenerAt(node, path);
    if (listener) {
        listener->RemoveListener(type);
    }
    return listener;
}

void RegisterClickEmpty(const ListenerKey& listener, const Ref<RectTransform>& area, Action<Vector2> onClickEmpty)
{
    const auto hasMoved = std::make_shared<bool>(false);
    const auto onMoved = [hasMoved](const Touch&) { *hasMoved = true; };
    const auto onEnded = [hasMoved, onTap = WhenOutside(area, std::move(onClickEmpty))](const Touch& touch) {
        if (!std::exchange(*hasMoved, false)) {
            onTap(touch);
        }
    };
    InputMgr::I().RegisterGlobalSingleTouchByState(listener, TouchPhase::Moved, onMoved);
    InputMgr::I().RegisterGlobalSingleTouchByState(listener, TouchPhase::Ended, onEnded);
}

void RegisterClickEmptyByBegin(const ListenerKey& listener, const Ref<RectTransform>& area,
                               Action<Vector2> onClickEmpty)
{
    InputMgr::I().RegisterGlobalSingleTouchByState(listener, TouchPhase::Began,
                                                   WhenOutside(area, std::move(onClickEmpty)));
}

void UnRegisterClickEmpty(const ListenerKey& listener)
{
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        InputMgr::I().UnRegisterGlobalSingleTouchByState(listener, phase);
    }
}

} // namespace QEL::UI::UIHelper
