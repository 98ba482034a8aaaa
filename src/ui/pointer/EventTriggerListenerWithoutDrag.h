#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/pointer/EventTriggerType.h"
#include "ui/pointer/UIEvent.h"

namespace engine {
class Selectable;
} // namespace engine

namespace QEL {

/// A pointer listener that takes no drags, so that a scroll view around it keeps them. Its click comes at the end of
/// the frame. Main thread only.
class EventTriggerListenerWithoutDrag final : public Component,
                                              public IPointerUpHandler,
                                              public IPointerDownHandler,
                                              public IPointerClickHandler,
                                              public IDropHandler,
                                              public ISelectHandler,
                                              public IDeselectHandler
{
public:
    static void RegisterType();

    /// For `Up`, `Down` and `Click` only.
    CallbackId AddListener(EventTriggerType type, PointerHandler handler);
    template <class Owner, class Function>
    CallbackId AddListener(EventTriggerType type, Owner* owner, Function function)
    {
        return AddListener(type, BindPointerHandler(owner, std::move(function)));
    }
    /// Removes every handler of the type that was added at run time.
    void RemoveListener(EventTriggerType type);
    void RemoveListener(EventTriggerType type, CallbackId handler);

    void OnPointerUp(PointerData& data) override;
    void OnPointerDown(PointerData& data) override;
    void OnPointerClick(PointerData& data) override;
    void OnDrop(PointerData& data) override;
    void OnSelect(EventData& data) override;
    void OnDeselect(EventData& data) override;

    UIEvent onUp;
    UIEvent onDown;
    UIEvent onClick;
    UIEvent onDrop;
    BaseEvent onSelect;
    BaseEvent onDeselect;

protected:
    void Start() override;

private:
    /// Warns of a type that this listener lacks.
    UIEvent* FindEvent(EventTriggerType type);
    bool IsInteractable() const;
    template <class Event, class Data>
    void Raise(Event& event, Data& data);
    Routine ClickAtEndOfFrame(PointerData data);

    Ref<Selectable> m_selectComponent;
};

} // namespace QEL
