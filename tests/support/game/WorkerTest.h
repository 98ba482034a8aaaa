#pragma once

#include "support/game/CityEntityTest.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Q7::ScriptGame::City {
class LCityEntity;
class LCityWorker;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {
class WorkerActionModel;
class WorkerJobModel;
} // namespace Q7::ScriptGame::Worker

namespace test {

/// A city of workers on a grid of water with a deck of board cells (x and z from 40 to 59), and a ration centre on
/// the cell (50, 50). The tree manager runs the worker trees given to the constructor, as content with the folder
/// "Assets/Q7/Res/BehaviorTree/Worker", beside the tables given. Buildings are plain entities of a footprint of one
/// board cell.
class WorkerTest : public CityEntityTest
{
public:
    static constexpr int64_t kRationCenter = 900;
    static constexpr int kDeckStart = 40;
    static constexpr int kDeckSize = 20;

    explicit WorkerTest(std::string_view tables = {}, std::string_view content = {});

    /// A worker of the city, made as the server's notification makes it.
    base::Ptr<Q7::ScriptGame::City::LCityWorker> AddWorker(int64_t id, int32_t cfgId = 19320001,
                                                           int64_t assignedUnitId = 0, int32_t workType = 0,
                                                           bool isClientUnit = false);
    base::Ptr<Q7::ScriptGame::City::LCityEntity> AddBuilding(int64_t id, int32_t cfgId, int x, int z);
    /// The city's schedule state, as a log-in with it would set.
    static void SetScheduleState(int32_t scheduleState);
    static Q7::ScriptGame::Worker::WorkerActionModel& Body(int64_t workerId);
    static Q7::ScriptGame::Worker::WorkerJobModel& Job(int64_t workerId);
    /// Makes the tree of that name, found under the workers' folder, from what the constructor baked.
    void UseTree(const std::string& name);

protected:
    void TearDown() override;
};

} // namespace test
