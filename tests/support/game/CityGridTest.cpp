/*
 * Runs the city's block grid as a module over baked footprints. A test starts it once, by one of
 * the two start methods, before it relies on footprints.
 */
#include "support/game/CityGridTest.h"

#include "base/text/Format.h"
#include "core/module/ModuleMgr.h"
#include "game/city/block/CityBlockMgr.h"

namespace test {

using Q7::ScriptGame::City::CityBlockInfo;
using Q7::ScriptGame::City::CityBlockMgr;

void CityGridTest::StartGrid(std::string_view footprints)
{
    Bake(base::Concat("folder: Assets/Q7/Res/Config\ntext CityBlockBuildingConf.json:\n  json: ", footprints, "\n"));
    QEL::ModuleMgr::I().Register(CityBlockMgr::I());
}

void CityGridTest::StartGridWithContent()
{
    Bake("", {"city"});
    QEL::ModuleMgr::I().Register(CityBlockMgr::I());
}

void CityGridTest::Fill(int x, int z, int width, int height, CityBlockInfo info)
{
    CityBlockMgr::I().SetBlockInfo(base::RectInt(x, z, width, height), info, CityBlockMgr::CityMapId);
}

void CityGridTest::TearDown()
{
    // A test may end without having started the grid.
    if (QEL::ModuleMgr::I().IsRegistered(CityBlockMgr::I())) {
        QEL::ModuleMgr::I().UnRegister(CityBlockMgr::I());
    }
    // The manager is a singleton, so cells filled by this test would otherwise still be there for
    // the next one.
    CityBlockMgr::I().CreateCityBlocks(CityBlockMgr::CityMapId);
    AssetsTest::TearDown();
}

} // namespace test
