#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame {

namespace City {
class BuildFreeBubbleSystem;
class BuildNameWidgetSystem;
} // namespace City

class CityCanteenBubbleCtr;
class CityCanteenFloatMsgCtr;

/// The displays that stand over the city's buildings, made, switched and ended with the city. Main thread only.
class BuildingModule final : public SingletonActivableSubModule<BuildingModule>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override;

    const Ptr<City::BuildFreeBubbleSystem>& FreeBubbleSystem() const { return m_BuildFreeBubbleSystem; }
    const Ptr<City::BuildNameWidgetSystem>& NameWidgetSystem() const { return m_BuildNameWidgetSystem; }
    const Ptr<CityCanteenBubbleCtr>& CanteenBubbleCtr() const { return m_CityCanteenBubbleCtr; }

private:
    void CompositeRoot();
    void DisposeRoot();

    Ptr<City::BuildFreeBubbleSystem> m_BuildFreeBubbleSystem;
    Ptr<City::BuildNameWidgetSystem> m_BuildNameWidgetSystem;
    Ptr<CityCanteenBubbleCtr> m_CityCanteenBubbleCtr;
    Ptr<CityCanteenFloatMsgCtr> m_CityCanteenFloatMsgCtr;
};

} // namespace Q7::ScriptGame
