/*
 * Shows a button while the city has a shark and moves the camera to the first one when it is
 * tapped. No list of sharks is kept: each refresh and each tap asks the entity manager anew.
 * Refreshes come with the container's own refresh and with the loading or deletion of a shark.
 */
#include "game/hud/UIHudAlwaysOpenContainer.h"

#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/sea/RCityShark.h"
#include "script/camera/CameraMgr.h"

namespace Q7::ScriptGame {
namespace {

std::vector<Ptr<City::RCityShark>> Sharks()
{
    std::vector<Ptr<City::RCityShark>> sharks;
    for (const Ptr<City::RCityEntity>& entity :
         City::CityEntityMgr::I().AllRCityEntity(XCfg::CityUnitType::I().Shark())) {
        // Entities of this unit type that are not an `RCityShark` are left out, so callers get no
        // null entries.
        if (const Ptr<City::RCityShark> shark = entity.As<City::RCityShark>()) {
            sharks.push_back(shark);
        }
    }
    return sharks;
}

} // namespace

void UIHudAlwaysOpenContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnSharkBtnClick = {this, [] { OnSharkClick(); }};
}

void UIHudAlwaysOpenContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    RefreshSharkBtn();
}

void UIHudAlwaysOpenContainer::OnRegisterEvents()
{
    EventMgr& events = EventMgr::I();
    events.RegisterEvent(this, [this](const City::Event::TEventRCityEntityLoaded& event) {
        if (event.Entity.As<City::RCityShark>()) {
            RefreshSharkBtn();
        }
    });
    events.RegisterEvent(this, [this](const City::Event::TEventLCityEntityDelete& event) {
        // The test here is on the unit type, while the load event above is judged by casting its
        // entity.
        if (event.UnitType == XCfg::CityUnitType::I().Shark()) {
            RefreshSharkBtn();
        }
    });
}

void UIHudAlwaysOpenContainer::RefreshSharkBtn()
{
    if (V) {
        V->GoSharkBtn->SetActive(!Sharks().empty());
    }
}

void UIHudAlwaysOpenContainer::OnSharkClick()
{
    const std::vector<Ptr<City::RCityShark>> sharks = Sharks();
    // The last shark may have gone since the button was shown, and a listed shark may have no
    // actor. The camera's target is the actor's position, so in both cases the tap does nothing.
    if (sharks.empty() || !sharks.front()->Actor) {
        return;
    }
    CameraMgr& camera = CameraMgr::I();
    camera.SwitchStartFocusOnByPos(sharks.front()->Actor->position(), CameraMgr::kDefault);
    camera.OnFinishedSwitch(CameraModeType::CityMap);
}

} // namespace Q7::ScriptGame
