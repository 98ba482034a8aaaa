#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <variant>

namespace cspb {
class CityUnitInfo;
}

namespace XCfg {
class CityUnitType;
}

namespace Q7::ScriptGame::City {

class LCityEntity;
class RCityEntity;

/// Makes the two halves of the units of one kind, picking the classes from the record.
class ICityEntityFactory : public base::Object
{
public:
    virtual Ptr<LCityEntity> CreateLCitiEntity(const cspb::CityUnitInfo& unitInfo) = 0;
    virtual Ptr<RCityEntity> CreateRCityEntity(const cspb::CityUnitInfo& unitInfo) = 0;
};

/// The two classes of one kind of unit.
struct CityEntityClassPair
{
    std::function<Ptr<LCityEntity>()> MakeL;
    std::function<Ptr<RCityEntity>()> MakeR;

    template <class L, class R>
    static CityEntityClassPair Of()
    {
        return {[] { return Ptr<LCityEntity>(base::New<L>()); }, [] { return Ptr<RCityEntity>(base::New<R>()); }};
    }
};

/// A factory that always makes one pair.
class CityEntityPairFactory : public ICityEntityFactory
{
public:
    explicit CityEntityPairFactory(CityEntityClassPair classes) : m_Classes(std::move(classes)) {}

    Ptr<LCityEntity> CreateLCitiEntity(const cspb::CityUnitInfo& /*unitInfo*/) override { return m_Classes.MakeL(); }
    Ptr<RCityEntity> CreateRCityEntity(const cspb::CityUnitInfo& /*unitInfo*/) override { return m_Classes.MakeR(); }

private:
    CityEntityClassPair m_Classes;
};

/// A unit type: one of the named constants of the designers' set, or a number fixed in code (the storm game's 9999).
using CityUnitTypeOf = std::variant<int32_t (XCfg::CityUnitType::*)() const, int32_t>;

/// The number behind a unit type, read from the loaded constants.
int32_t ResolveUnitType(const CityUnitTypeOf& type);

} // namespace Q7::ScriptGame::City
