#pragma once

#include "game/city/operate/CityEntityOperateMgr.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::City {

/// One button of the operation menu: its row in `BuildingButtons`, the operation that it starts, whether it works
/// (grey otherwise) and whether the selection ends once the operation has started.
struct CloverOperate
{
    int32_t CfgID = 0;
    CityEntityOperateMgr::OperateType EnitytOperate;
    bool Enable = true;
    bool AutoClose = true;
};

using CloverOperates = std::vector<CloverOperate>;

} // namespace Q7::ScriptGame::City
