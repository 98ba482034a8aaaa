/*
 * Fills the registries for the city's gather, rescue, shark and traffic code. RegisterGatherTypes
 * registers the drawing and controller types and the gather window, then calls
 * RegisterGatherFactories, which ties unit types to pairs of a logic and a render class. Gather
 * points go straight to the entity manager, the other unit types through CityInteractionFactory.
 */
#include "game/city/gather/GatherTypes.h"

#include "config/tables/city.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/area/AreaRender.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/CityInteractionFactory.h"
#include "game/city/gather/LCityGather.h"
#include "game/city/gather/RCityGather.h"
#include "game/city/gather/UIGather.h"
#include "game/city/rescue/LCityInteraction.h"
#include "game/city/rescue/RCityInteraction.h"
#include "game/city/rescue/RCityRefugee.h"
#include "game/city/sea/RCityShark.h"
#include "game/city/sea/SharkCtrl.h"
#include "game/city/traffic/CityTrafficDrawer.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame::City {

void RegisterGatherTypes()
{
    AreaDrawingConfig::RegisterType();
    AreaRender::RegisterType();
    AreaRenderQuad::RegisterType();
    AreaRenderContour::RegisterType();
    CityTrafficDrawer::RegisterType();
    SharkCtrl::RegisterType();
    WndRegistry::Register<UIGather>();
    RegisterGatherFactories();
}

void RegisterGatherFactories()
{
    // ChildGather is wrapped in its own CityEntityPairFactory; the key is the address of the
    // config entry, so its value isn't read at this point.
    CityEntityMgr::I().SetFactory(&XCfg::CityUnitType::ChildGather,
                                  New<CityEntityPairFactory>(CityEntityClassPair::Of<LCityGather, RCityGather>()));
    // Treasure and ShortGather share one class pair, and so do Refugee and WorkerRefugee, so a
    // change to either pair's classes reaches two unit types.
    CityInteractionFactory::Register(&XCfg::CityUnitType::Treasure,
                                     CityEntityClassPair::Of<LCityInteraction, RCityInteraction>());
    CityInteractionFactory::Register(&XCfg::CityUnitType::ShortGather,
                                     CityEntityClassPair::Of<LCityInteraction, RCityInteraction>());
    CityInteractionFactory::Register(&XCfg::CityUnitType::Refugee,
                                     CityEntityClassPair::Of<LCityRefugee, RCityRefugee>());
    CityInteractionFactory::Register(&XCfg::CityUnitType::WorkerRefugee,
                                     CityEntityClassPair::Of<LCityRefugee, RCityRefugee>());
    CityInteractionFactory::Register(&XCfg::CityUnitType::Shark, CityEntityClassPair::Of<LCityShark, RCityShark>());
}

} // namespace Q7::ScriptGame::City
