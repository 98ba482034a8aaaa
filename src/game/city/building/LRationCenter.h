#pragma once

#include "game/city/building/LBuilding.h"

namespace Q7::ScriptGame::City {

/// The city hall, which also keeps the food: what its level gives to the storage and to the number of workers.
/// Main thread only.
class LRationCenter : public LBuilding
{
public:
    /// 0 when the level grants none.
    int64_t FoodStorageCapacity() const;
    int64_t WorkerMaxNum() const;

private:
    int64_t BuffOfLevel(int32_t buffId) const;
};

} // namespace Q7::ScriptGame::City
