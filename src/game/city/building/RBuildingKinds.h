/*
 * Gives particular building kinds their own class names over the shared render behaviour, and for
 * two of them replaces the tap handling.
 */
#pragma once

#include "game/city/building/RBuilding.h"

namespace Q7::ScriptGame::City {

class RHouse : public RBuilding
{
public:
    std::string ClassName() const override { return "RHouse"; }
};

class RRationCenter : public RBuilding
{
public:
    std::string ClassName() const override { return "RRationCenter"; }
};

class RBuildingHut : public RBuilding
{
public:
    std::string ClassName() const override { return "RBuildingHut"; }
};

/// The mailbox and the exploration building are selected by a tap, which raises no click.
class RCityMailBox : public RBuilding
{
public:
    std::string ClassName() const override { return "RCityMailBox"; }
    // Answers Selected without calling the inherited TryClick, so whatever that does on a tap
    // doesn't happen here.
    CityEntityClickOptions TryClick() override { return CityEntityClickOptions::Selected; }
};

class RCityExploration : public RBuilding
{
public:
    std::string ClassName() const override { return "RCityExploration"; }
    CityEntityClickOptions TryClick() override { return CityEntityClickOptions::Selected; }
};

} // namespace Q7::ScriptGame::City
