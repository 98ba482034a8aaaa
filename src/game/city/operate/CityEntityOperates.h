#pragma once

#include "game/city/operate/ICityEntityOperate.h"

namespace Q7::ScriptGame::City {

/// An operation that does its work in `Start` and is complete at once.
class CityEntityOptInstant : public ICityEntityOperate
{
public:
    bool Start(const OperateContext& context) final;
    void OnDestroy(bool /*isCancel*/) override {}
    bool IsComplete() const override { return true; }

protected:
    /// What the button stands for; the base keeps the context only.
    virtual void Run() {}
};

#define Q7_CITY_OPERATE(Class, OperateName)                                                                            \
    class Class final : public CityEntityOptInstant                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        std::string Name() const override                                                                              \
        {                                                                                                              \
            return OperateName;                                                                                        \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        void Run() override;                                                                                           \
    };

/// Removes the building being placed, if it still is.
Q7_CITY_OPERATE(CityEntityOptCancel, "cancel")
/// Asks for the building where it stands and removes the one being placed, whatever the answer.
Q7_CITY_OPERATE(CityEntityOptConfirm, "confirm")
Q7_CITY_OPERATE(CityEntityOptDetail, "detail")
Q7_CITY_OPERATE(CityEntityOptUpgrade, "upgrade")
/// Opens the same window as upgrade.
Q7_CITY_OPERATE(CityEntityOptSpeedUp, "speedup")
Q7_CITY_OPERATE(CityEntityOptQueue, "queue")
Q7_CITY_OPERATE(CityEntityOptRation, "ration")
Q7_CITY_OPERATE(CityEntityOptPolicy, "policy")
Q7_CITY_OPERATE(CityEntityOptMessage, "message")
Q7_CITY_OPERATE(CityEntityOptExplore, "explore")
/// Turns the building being placed a quarter clockwise, in its footprint and in its record.
Q7_CITY_OPERATE(CityEntityOptRotate, "rotate")

#undef Q7_CITY_OPERATE

#define Q7_CITY_IDLE_OPERATE(Class, OperateName)                                                                       \
    class Class final : public CityEntityOptInstant                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        std::string Name() const override                                                                              \
        {                                                                                                              \
            return OperateName;                                                                                        \
        }                                                                                                              \
    };

// These buttons can be configured, but their operations have nothing to do in this game.
Q7_CITY_IDLE_OPERATE(CityEntityOptGather, "gather")
Q7_CITY_IDLE_OPERATE(CityEntityOptLayout, "layout")
Q7_CITY_IDLE_OPERATE(CityEntityOptPackUp, "packup")
Q7_CITY_IDLE_OPERATE(CityEntityOptTechnology, "technology")
Q7_CITY_IDLE_OPERATE(CityEntityOptWarehouse, "warehouse")
Q7_CITY_IDLE_OPERATE(CityEntityOptWater, "water")
Q7_CITY_IDLE_OPERATE(CityEntityOptWorker, "worker")

#undef Q7_CITY_IDLE_OPERATE

} // namespace Q7::ScriptGame::City
