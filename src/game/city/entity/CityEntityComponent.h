#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/entity/ICityEntityEvent.h"

#include <functional>
#include <string>
#include <typeindex>

namespace Q7::ScriptCore {
class QELActor;
}

namespace Q7::ScriptGame::City {

class LCityEntity;
class RCityEntity;

/// A part of a render entity that hears the entity's events after the entity itself, in the order in which the
/// components were added. Main thread.
class CityEntityComponent : public base::Object, public ICityEntityEvent
{
public:
    /// Takes the entity and its logic entity.
    virtual void OnCreate(const Ref<RCityEntity>& entity);
    /// The model is let go because the entity loads anew (a scene loaded again): the component drops what it made,
    /// without effects. It is not called again after this.
    virtual void OnUnload() {}

    /// The selection, as the entity's event; empty here.
    void OnSelected(bool /*isSelect*/, bool /*isClick*/) override {}

    Ref<ScriptCore::QELActor> Actor() const;

protected:
    Ref<LCityEntity> L;
    Ref<RCityEntity> R;
};

/// One component that a render class declares; a class's list includes those of its bases, bases first.
struct EntityComponentAttribute
{
    std::type_index ComponentType;
    std::string TypeName;
    std::function<Ptr<CityEntityComponent>()> Make;

    template <class T>
    static EntityComponentAttribute Of(std::string typeName)
    {
        return {typeid(T), std::move(typeName), [] { return base::New<T>(); }};
    }
};

} // namespace Q7::ScriptGame::City
