/*
 * Makes the four displays over the city's buildings, passes the module's switch on to them and
 * ends them together. Init only creates them; whether they show is decided by a later SetActive,
 * which skips a display that does not exist. A switch before Init therefore sets the flag alone
 * and is not repeated to displays made afterwards.
 */
#include "game/management/BuildingModule.h"

#include "game/city/building/BuildFreeBubbleSystem.h"
#include "game/city/building/BuildNameWidgetSystem.h"
#include "game/management/CityCanteenBubbleCtr.h"

namespace Q7::ScriptGame {

void BuildingModule::Init()
{
    CompositeRoot();
}

void BuildingModule::DeInit()
{
    DisposeRoot();
}

void BuildingModule::SetActive(bool active)
{
    m_IsActive = active;
    if (m_CityCanteenBubbleCtr) {
        m_CityCanteenBubbleCtr->SetActive(active);
    }
    if (m_CityCanteenFloatMsgCtr) {
        m_CityCanteenFloatMsgCtr->SetActive(active);
    }
    if (m_BuildNameWidgetSystem) {
        m_BuildNameWidgetSystem->SetActive(active);
    }
    if (m_BuildFreeBubbleSystem) {
        m_BuildFreeBubbleSystem->SetActive(active);
    }
}

void BuildingModule::CompositeRoot()
{
    m_CityCanteenBubbleCtr = New<CityCanteenBubbleCtr>();
    m_CityCanteenFloatMsgCtr = New<CityCanteenFloatMsgCtr>();
    m_BuildNameWidgetSystem = New<City::BuildNameWidgetSystem>();
    m_BuildFreeBubbleSystem = New<City::BuildFreeBubbleSystem>();
}

void BuildingModule::DisposeRoot()
{
    // Each pointer is cleared right after its DeInit, so a second DisposeRoot or a late SetActive
    // finds null and skips it.
    if (m_BuildNameWidgetSystem) {
        m_BuildNameWidgetSystem->DeInit();
        m_BuildNameWidgetSystem = nullptr;
    }
    if (m_CityCanteenFloatMsgCtr) {
        m_CityCanteenFloatMsgCtr->DeInit();
        m_CityCanteenFloatMsgCtr = nullptr;
    }
    if (m_CityCanteenBubbleCtr) {
        m_CityCanteenBubbleCtr->DeInit();
        m_CityCanteenBubbleCtr = nullptr;
    }
    if (m_BuildFreeBubbleSystem) {
        m_BuildFreeBubbleSystem->DeInit();
        m_BuildFreeBubbleSystem = nullptr;
    }
}

} // namespace Q7::ScriptGame
