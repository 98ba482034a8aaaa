#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/entity/CityEntityTypes.h"

namespace engine {
class Collider;
}

namespace Q7::ScriptGame::City {

/// What a render entity and each of its components hear of their entity. Every handler does nothing unless noted.
class ICityEntityEvent
{
public:
    virtual ~ICityEntityEvent() = default;

    virtual void OnLoad() {}
    virtual void OnShow() {}
    virtual void OnEntityInfoChanged() {}
    /// Raises `TEventCityEntitySelet` with the receiver as sender.
    virtual void OnSelected(bool isSelect, bool isClick);
    virtual void OnPositionChanged() {}
    virtual void OnEntityStateChange(CityEntityState /*curr*/, CityEntityState /*prev*/) {}
    virtual void OnCityPlayStateChange(CityPlayState /*state*/) {}
    virtual void OnHide() {}
    virtual void OnDestroy() {}
};

/// What the city input holds as the selection: the interactive object, weakly, and what goes with it.
struct InteractiveContext
{
    Ref<base::Object> Object;
    Ptr<base::Object> Data;

    bool IsNull() const { return !Object; }
};

/// Something that the city input can hold as its selection. Implemented by objects only.
class IInteractivable
{
public:
    virtual ~IInteractivable() = default;
    virtual InteractiveContext Context() = 0;
};

class ICityEntityClickable : public IInteractivable
{
public:
    virtual Ref<engine::Collider> Collider() const = 0;
    virtual CityEntityClickOptions TryClick() { return CityEntityClickOptions::None; }
    virtual void OnClick() {}
};

class ICityEntityDragable : public IInteractivable
{
public:
    /// The clickable collider when the receiver is also clickable, else none.
    virtual Ref<engine::Collider> DragCollider() const;
    virtual bool TryDrag() { return true; }
    virtual void OnDragStart() {}
    /// A world position.
    virtual void OnDragMove(Vector3 /*position*/) {}
    virtual void OnDragEnd() {}
};

class ICityEntitySelectable : public IInteractivable
{
public:
    virtual bool TrySelect(bool /*isSelect*/, bool /*isClick*/) { return true; }
    /// Named apart from the event handler of the same arguments: this one is the input's, and tells the entity that it
    /// was selected or let go.
    virtual void OnSelectedByInput(bool /*isSelect*/, bool /*isClick*/) {}
};

constexpr bool HasFlag(CityEntityClickOptions options, CityEntityClickOptions flag)
{
    return (static_cast<int32_t>(options) & static_cast<int32_t>(flag)) != 0;
}

constexpr CityEntityClickOptions operator|(CityEntityClickOptions a, CityEntityClickOptions b)
{
    return static_cast<CityEntityClickOptions>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

} // namespace Q7::ScriptGame::City
