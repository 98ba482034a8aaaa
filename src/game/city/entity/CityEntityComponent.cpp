/*
 * Links a component to its render entity; L is taken once, in OnCreate, while Actor() asks the
 * entity on each call.
 */
#include "game/city/entity/CityEntityComponent.h"

#include "game/city/entity/RCityEntity.h"

namespace Q7::ScriptGame::City {

void CityEntityComponent::OnCreate(const Ref<RCityEntity>& entity)
{
    R = entity;
    L = entity ? entity->L : Ref<LCityEntity>();
}

Ref<ScriptCore::QELActor> CityEntityComponent::Actor() const
{
    return R ? Ref<ScriptCore::QELActor>(R->Actor) : Ref<ScriptCore::QELActor>();
}

} // namespace Q7::ScriptGame::City
