#include "game/management/BuildingModule.h"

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
    // TODO(feature): the free-slot bubbles are switched here too, once they exist.
    if (m_BuildNameWidgetSystem) {
        m_BuildNameWidgetSystem->SetActive(active);
    }
    if (m_CityCanteenBubbleCtr) {
        m_CityCanteenBubbleCtr->SetActive(active);
    }
    if (m_CityCanteenFloatMsgCtr) {
        m_CityCanteenFloatMsgCtr->SetActive(active);
    }
}

void BuildingModule::CompositeRoot()
{
    // TODO(feature): the free-slot bubbles are made here, once they exist.
    m_BuildNameWidgetSystem = New<City::BuildNameWidgetSystem>();
    m_CityCanteenBubbleCtr = New<CityCanteenBubbleCtr>();
    m_CityCanteenFloatMsgCtr = New<CityCanteenFloatMsgCtr>();
}

void BuildingModule::DisposeRoot()
{
    if (m_BuildNameWidgetSystem) {
        m_BuildNameWidgetSystem->DeInit();
        m_BuildNameWidgetSystem = nullptr;
    }
    if (m_CityCanteenBubbleCtr) {
        m_CityCanteenBubbleCtr->DeInit();
        m_CityCanteenBubbleCtr = nullptr;
    }
    if (m_CityCanteenFloatMsgCtr) {
        m_CityCanteenFloatMsgCtr->DeInit();
        m_CityCanteenFloatMsgCtr = nullptr;
    }
}

} // namespace Q7::ScriptGame
