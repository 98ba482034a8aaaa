#pragma once

#include "base/object/Ptr.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <map>

namespace Q7::ScriptGame::City {

class BlockRectConf;

/// The footprints of every configuration id, read once from the footprint file when the grid starts. Main thread.
class CityBlockConfigMgr final : public QEL::SingletonSubModule<CityBlockConfigMgr>
{
public:
    static constexpr const char* BuildingConfPath = "Assets/Q7/Res/Config/CityBlockBuildingConf.json";

    /// Loads the file; configuration 0 is always the built-in single board cell.
    void Init() override;
    void DeInit() override;

    void LoadConfig();
    void SaveConfig() {}

    /// None for an id without configuration.
    Ptr<BlockRectConf> GetBuildingBlock(int confID) const;

    std::map<int, Ptr<BlockRectConf>> BuildingConfigData;
    Ptr<BlockRectConf> DefaultBuildingData;
};

} // namespace Q7::ScriptGame::City
