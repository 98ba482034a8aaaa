#pragma once

// A component receives an event by implementing its interface. A press sends down and potential drag; moving past the
// threshold sends begin drag and drag; the release sends up, click, drop and end drag, in that order.

namespace engine {

struct EventData;
struct PointerData;

/// The pointer came over the node or one below it.
class IPointerEnterHandler
{
public:
    virtual void OnPointerEnter(PointerData& data) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

/// The pointer left the node and all below it, or was lifted.
class IPointerExitHandler
{
public:
    virtual void OnPointerExit(PointerData& data) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler
{
public:
    virtual void OnPointerDown(PointerData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

/// Goes to the node that took the press, wherever the pointer is by then.
class IPointerUpHandler
{
public:
    virtual void OnPointerUp(PointerData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

/// The pointer was pressed and released over the same handler.
class IPointerClickHandler
{
public:
    virtual void OnPointerClick(PointerData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

/// The pointer was pressed on something that can be dragged.
class IPotentialDragHandler
{
public:
    virtual void OnPotentialDrag(PointerData& data) = 0;

protected:
    ~IPotentialDragHandler() = default;
};

class IBeginDragHandler
{
public:
    virtual void OnBeginDrag(PointerData& data) = 0;

protected:
    ~IBeginDragHandler() = default;
};

/// Only a node with this handler gets the other drag events.
class IDragHandler
{
public:
    virtual void OnDrag(PointerData& data) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler
{
public:
    virtual void OnEndDrag(PointerData& data) = 0;

protected:
    ~IEndDragHandler() = default;
};

/// A drag was released over the node.
class IDropHandler
{
public:
    virtual void OnDrop(PointerData& data) = 0;

protected:
    ~IDropHandler() = default;
};

/// The wheel was turned over the node.
class IScrollHandler
{
public:
    virtual void OnScroll(PointerData& data) = 0;

protected:
    ~IScrollHandler() = default;
};

class ISelectHandler
{
public:
    virtual void OnSelect(EventData& data) = 0;

protected:
    ~ISelectHandler() = default;
};

class IDeselectHandler
{
public:
    virtual void OnDeselect(EventData& data) = 0;

protected:
    ~IDeselectHandler() = default;
};

/// The enter key was pressed while the node was selected.
class ISubmitHandler
{
public:
    virtual void OnSubmit(EventData& data) = 0;

protected:
    ~ISubmitHandler() = default;
};

} // namespace engine
