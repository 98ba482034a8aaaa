/*
 * Sets up what city entities need to run in a test: registered types, actors, a display key map
 * and the modules for time and entities. A test adds models under display keys, builds units that
 * refer to config rows, and raises the scene-loaded event when it wants the modules to see the
 * city. TearDown takes the shared singletons down again, since they outlive the test object.
 */
#include "support/game/CityEntityTest.h"

#include "actors/RegisterTypes.h"
#include "actors/actor/ActorMgr.h"
#include "config/tables/city.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/physics/BoxCollider.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/CityInteractionFactory.h"
#include "map/RegisterTypes.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/city.h"
#include "support/base/KeptState.h"

#include <map>
#include <stdexcept>

namespace test {

using base::New;
using base::Ptr;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::CityInteractionFactory;

namespace {

// The factories that a test sets for its own kinds of units are not the next test's: it finds those of the game.
[[maybe_unused]] const bool kFactoriesKept = KeepForEachTest([] {
    // The outer function captures the present factories and returns the function that puts them
    // back. The constant exists only so that this registration runs at program start.
    return [own = CityEntityMgr::I().Factories(), interactions = CityInteractionFactory::Registered()] {
        CityEntityMgr::I().RestoreFactories(own);
        CityInteractionFactory::Restore(interactions);
    };
});

} // namespace

CityEntityTest::CityEntityTest(std::string_view tables) : Tables(tables)
{
    cspb::RegisterTypes();
    QEL::Map::RegisterTypes();
    Q7::ScriptCore::RegisterActorTypes();
    Q7::ScriptCore::ActorMgr::Init({});
    // The map starts out empty; AddModel fills it key by key.
    QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(New<QEL::DisplayKeyMap>());
    QEL::ModuleMgr::I().Register(QEL::GameTime::I());
    QEL::ModuleMgr::I().Register(CityEntityMgr::I());
}

void CityEntityTest::TearDown()
{
    // The modules go first, while the actors and the display key map that entities use are still
    // there. The base class comes last.
    QEL::ModuleMgr::I().CleanAll();
    Q7::ScriptCore::ActorMgr::DeInit();
    QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(nullptr);
    CoreTest::TearDown();
}

base::Ref<engine::Node> CityEntityTest::AddModel(int displayKey, const std::string& name)
{
    // The same path is used twice below, as the model's place in the resources and as the key's
    // prefab, so that the key leads to the model.
    const std::string path = "Assets/Q7/Res/Model/" + name + ".prefab";
    const Ptr<engine::Node> model = New<engine::Node>(name);
    model->AddComponent<engine::BoxCollider>();
    Resources->Add(path, model);
    QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[displayKey].Prefab = path;
    return model.Get();
}

int32_t CityEntityTest::UnitType(std::string_view name)
{
    // Holds getters rather than numbers: the table is built once per process, while each call
    // still reads the constants as they are at that moment.
    static const std::map<std::string_view, int32_t (XCfg::CityUnitType::*)() const> kNames{
        {"Building", &XCfg::CityUnitType::Building},
        {"Worker", &XCfg::CityUnitType::Worker},
        {"ChildGather", &XCfg::CityUnitType::ChildGather},
        {"Treasure", &XCfg::CityUnitType::Treasure},
        {"Shark", &XCfg::CityUnitType::Shark},
        {"DriftBuilding", &XCfg::CityUnitType::DriftBuilding},
    };
    // An unknown name makes at() throw std::out_of_range, so a misspelt type fails the test.
    return (XCfg::CityUnitType::I().*kNames.at(name))();
}

base::Ptr<cspb::CityUnitInfo> CityEntityTest::Unit(int64_t id, std::string_view unitType, int32_t cfgId, int x, int z)
{
    const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
    unit->unitID = id;
    unit->unitType = UnitType(unitType);
    unit->cfgID = cfgId;
    unit->pos = New<cspb::Coord>();
    unit->pos->X = x;
    unit->pos->Z = z;
    // Left without any of its parts; a test that needs one, such as the gather part, sets it on
    // the returned unit.
    unit->property = New<cspb::CityPropertyUnion>();
    return unit;
}

void CityEntityTest::LoadCityScene()
{
    QEL::ModuleMgr::I().OnEvent<QEL::ISceneLoadedEvent>(std::string("Q7_City_01"));
}

} // namespace test
