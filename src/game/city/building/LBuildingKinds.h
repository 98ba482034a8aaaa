#pragma once

#include "game/city/building/LBuilding.h"

namespace Q7::ScriptGame::City {

/// The build hut: its allotted workers gate every build request, which the building rules read.
class LBuildingHut : public LBuilding
{};

/// The mailbox and the exploration building differ from other buildings only in how they take a tap.
class LCityMailBox : public LBuilding
{};

class LCityExploration : public LBuilding
{};

} // namespace Q7::ScriptGame::City
