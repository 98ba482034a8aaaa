#pragma once

#include "game/city/entity/LCityEntity.h"

namespace test {

/// A logic entity of the city whose state the test sets.
class LStateProbe final : public Q7::ScriptGame::City::LCityEntity
{
public:
    Q7::ScriptGame::City::CityEntityState GetCurrentState() const override { return Wanted; }
    Q7::ScriptGame::City::CityEntityState Wanted = Q7::ScriptGame::City::CityEntityState::Normal;
};

} // namespace test
