/*
 * Describes the game's managers and modules to the console's expression evaluator, so that a typed
 * line can reach live objects. Hand-written descriptions come first and claim their type names; a
 * sweep over the module manager then gives the remaining modules a plain type. Both go through one
 * set of known names, so whoever claims a name first decides its members. The members hold no game
 * state: they are closures that find the object and read, set or call it when a line is evaluated.
 */
#include "boot/gm/ConsoleTypes.h"

#include "core/module/IModule.h"
#include "core/module/ModuleMgr.h"
#include "core/values/TypeName.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/reflection/Library.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherModule.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"
#include "script/player/LPlayer.h"

#include <functional>
#include <set>
#include <string>
#include <typeinfo>

namespace Q7::ScriptCore {
namespace {

using Xpron::CoreTypes;
using Xpron::ErrorKind;
using Xpron::ExpressionError;
using Xpron::Type;
using Xpron::Value;
using Getter = std::function<Value(const Value&)>;
using Setter = std::function<void(const Value&, const Value&)>;

/// "Q7::ScriptGame::Weather::WeatherModule" as the console names it: "Q7.ScriptGame.Weather.WeatherModule".
std::string DottedName(const std::type_info& type)
{
    std::string name = QEL::FullTypeName(type);
    // The search resumes at the dot just written: "Q7::ScriptCore::LPlayer" turns into
    // "Q7.ScriptCore::LPlayer", then "Q7.ScriptCore.LPlayer".
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
        name.replace(at, 2, ".");
    }
    return name;
}

/// The names of the types registered so far; a name is registered once.
std::set<std::string>& Known()
{
    // Names are not removed again, so a type outlasts the module it was made for, and a module
    // that is registered anew finds its type already there.
    static std::set<std::string> names;
    return names;
}

/// A new type of that dotted name, or null when the name is taken or cannot be written in a line.
Type* NewType(const std::string& dotted)
{
    const size_t dot = dotted.rfind('.');
    // The insertion stands last, so a name refused for its form does not enter the set. Refused
    // are names without a namespace, and template names, whose brackets would not parse as a plain
    // dotted name.
    if (dot == std::string::npos || dotted.find_first_of("<>() ") != std::string::npos ||
        !Known().insert(dotted).second) {
        return nullptr;
    }
    // The last dot divides the name: "Q7.ScriptCore.LPlayer" gives the namespace "Q7.ScriptCore"
    // and the type "LPlayer". Callers keep the returned address in their getters, so the type must
    // stay where it is.
    return &Xpron::Registry::Add(ConsoleTypes::kLibrary).AddType(dotted.substr(0, dot), dotted.substr(dot + 1));
}

Xpron::Parameter Param(std::string name, const Type* type)
{
    return Xpron::Parameter{.Name = std::move(name), .ParameterType = type};
}

/// What members of a manager of class T are written with: its instance as the line's object.
template <class T>
class Members
{
public:
    explicit Members(Type& type) : m_Type(type) {}

    // Each wrapped member goes through here, so a null instance ends the line with an expression
    // error before the member's own code runs.
    static T& Of(const Value& target)
    {
        const Ptr<T> instance = target.ObjectAs<T>();
        if (!instance) {
            throw ExpressionError(ErrorKind::NullReference, "Object reference not set to an instance of an object.");
        }
        return *instance;
    }

    Members& Property(const std::string& name, const Type* type, std::function<Value(T&)> get,
                      std::function<void(T&, const Value&)> set = nullptr)
    {
        const Getter read = [get](const Value& target) { return get(Of(target)); };
        // Without a setter, write stays empty and is passed on empty. Wrapping it regardless would
        // make the property look writable, and calling the empty function inside would throw
        // std::bad_function_call.
        Setter write;
        if (set) {
            write = [set](const Value& target, const Value& value) { set(Of(target), value); };
        }
        m_Type.AddProperty(name, type, read, write);
        return *this;
    }

    Members& Method(const std::string& name, std::vector<Xpron::Parameter> parameters, const Type* returnType,
                    std::function<Value(T&, std::vector<Value>&)> call)
    {
        // The closure holds its own copy of call and nothing of this Members object, which is gone
        // once the type has been described.
        m_Type.AddMethod(
            name, std::move(parameters), returnType,
            [call](const Value& target, std::vector<Value>& arguments) { return call(Of(target), arguments); });
        return *this;
    }

    /// A method without parameters or result.
    Members& Action(const std::string& name, std::function<void(T&)> run)
    {
        // A null return type together with an empty Value stands for no result.
        return Method(name, {}, nullptr, [run](T& self, std::vector<Value>&) {
            run(self);
            return Value();
        });
    }

private:
    Type& m_Type;
};

/// Adds `IsActive` to a module that is switched on and off.
void AddActivity(Type& type)
{
    type.AddProperty(
        "IsActive", CoreTypes::Boolean(),
        [](const Value& target) {
            // The instance is held as a base::Object, so the interface has to be found by a
            // dynamic cast. A target without it reads as false, and below it ignores the write.
            const auto* activable = dynamic_cast<const QEL::IActivable*>(target.ObjectAs<base::Object>().Get());
            return activable && activable->IsActive();
        },
        [](const Value& target, const Value& value) {
            if (auto* activable = dynamic_cast<QEL::IActivable*>(target.ObjectAs<base::Object>().Get())) {
                activable->SetActive(value.As<bool>());
            }
        });
}

/// A manager of the game, reached through its instance `I`, with the members that `add` writes.
template <class T>
void Manager(const std::function<void(Members<T>&)>& add)
{
    // Null means the name is taken, so a second description of the same class changes nothing.
    Type* type = NewType(DottedName(typeid(T)));
    if (!type) {
        return;
    }
    // T::I() is called when a line reads `I`, not while the type is being described, so
    // registration does not touch the manager.
    type->AddProperty(
        "I", type, [type](const Value&) { return Value(*type, Ptr<base::Object>(&T::I())); }, nullptr, true);
    // Decided from the class at compile time; Module has just an interface pointer and must ask
    // the object instead.
    if constexpr (std::derived_from<T, QEL::IActivable>) {
        AddActivity(*type);
    }
    Members<T> members(*type);
    add(members);
}

/// Any other module that the module manager holds: its instance while it is registered, null otherwise.
void Module(QEL::IModule& module)
{
    // Applied to a reference, typeid gives the module's actual class, not IModule. A type_info
    // lives until the program ends, so the getter below may keep a reference to it, whereas the
    // module itself may be gone by then.
    const std::type_info& info = typeid(module);
    Type* type = NewType(DottedName(info));
    if (!type) {
        return;
    }
    type->AddProperty(
        "I", type,
        [type, &info](const Value&) {
            // Searched anew at each read, so the line sees the module registered at that moment.
            // The classes must be equal: a module of a derived class does not match. Of two with
            // the same class, the first is taken.
            for (QEL::IModule* registered : QEL::ModuleMgr::I().Modules()) {
                if (typeid(*registered) == info) {
                    return Value(*type, Ptr<base::Object>(dynamic_cast<base::Object*>(registered)));
                }
            }
            return Value();
        },
        nullptr, true);
    // Asked of this one object, but the answer holds for later instances too, since the getter
    // accepts the same class alone.
    if (dynamic_cast<QEL::IActivable*>(&module)) {
        AddActivity(*type);
    }
}

void AddWeather()
{
    using ScriptGame::Weather::WeatherModule;
    using WeatherType = ScriptGame::WeatherUtils::WeatherType;
    Manager<WeatherModule>([](Members<WeatherModule>& weather) {
        // Set as the console's weather commands set it: no longer the server's, and at once.
        weather.Property(
            "CurrentWeather", CoreTypes::Int32(),
            [](WeatherModule& self) { return static_cast<std::int32_t>(self.CurrentWeather); },
            [](WeatherModule& self, const Value& value) {
                const std::int32_t kind = value.As<std::int32_t>();
                // Tested before anything changes: a refused number leaves both the weather and the
                // server's control over it as they were. Both ends of the range are allowed.
                if (kind < static_cast<std::int32_t>(WeatherType::Normal) ||
                    kind > static_cast<std::int32_t>(WeatherType::Wind)) {
                    throw ExpressionError(ErrorKind::Argument, "There is no weather " + std::to_string(kind));
                }
                self.EnableServerWeather(false, true);
                self.SetWeather(static_cast<WeatherType>(kind), true);
            });
        weather.Property(
            "ServerWeatherEnabled", CoreTypes::Boolean(), [](WeatherModule& self) { return self.ServerWeatherEnabled; },
            [](WeatherModule& self, const Value& value) { self.EnableServerWeather(value.As<bool>(), true); });
    });
    using ScriptGame::Weather::DayNightModule;
    Manager<DayNightModule>([](Members<DayNightModule>& day) {
        day.Property(
            "DayHour", CoreTypes::Single(), [](DayNightModule& self) { return self.DayHour; },
            [](DayNightModule& self, const Value& value) { self.SetDayHour(value.As<float>()); });
    });
}

void AddMiniGames()
{
    using ScriptGame::StormGame::StormGameMgr;
    Manager<StormGameMgr>([](Members<StormGameMgr>& storm) {
        // The states are enums handed out as their numbers, because the evaluator is given an
        // Int32 type for them. They have no setter and can be read only.
        storm
            .Property("CurrentGameState", CoreTypes::Int32(),
                      [](StormGameMgr& self) { return static_cast<std::int32_t>(self.CurrentGameState()); })
            .Property("StormState", CoreTypes::Int32(),
                      [](StormGameMgr& self) { return static_cast<std::int32_t>(self.CurrentStormState()); })
            .Property(
                "IsPause", CoreTypes::Boolean(), [](StormGameMgr& self) { return self.IsPause(); },
                [](StormGameMgr& self, const Value& value) {
                    // Assigning true pauses and false continues; the current state is not compared
                    // first, so assigning the same value twice makes the call twice.
                    value.As<bool>() ? self.PauseGame() : self.ContinueGame();
                })
            .Action("ThunderAttack", [](StormGameMgr& self) { self.ThunderAttack(); })
            .Action("TornadoAttack", [](StormGameMgr& self) { self.TornadoAttack(); })
            .Action("DropAttack", [](StormGameMgr& self) { self.DropAttack(); })
            .Action("FloatAttack", [](StormGameMgr& self) { self.FloatAttack(); });
    });
    using ScriptGame::FishingGame::FishingGameMgr;
    Manager<FishingGameMgr>([](Members<FishingGameMgr>& fishing) {
        fishing
            .Property("GameState", CoreTypes::Int32(),
                      [](FishingGameMgr& self) { return static_cast<std::int32_t>(self.GameState); })
            .Property("RemainTime", CoreTypes::Single(), [](FishingGameMgr& self) { return self.RemainTime(); });
    });
}

void AddPlayer()
{
    Manager<LPlayer>([](Members<LPlayer>& player) {
        // No setters are given, so a line can read the player's data but not assign it.
        player.Property("PlayerId", CoreTypes::Int64(), [](LPlayer& self) { return self.PlayerId; })
            .Property("PlayerName", CoreTypes::String(), [](LPlayer& self) { return self.PlayerName; })
            .Property("Power", CoreTypes::Int64(), [](LPlayer& self) { return self.Power; });
    });
    using ScriptGame::PlayerAssetMgr;
    Manager<PlayerAssetMgr>([](Members<PlayerAssetMgr>& assets) {
        assets.Method("GetPlayerAssetNum", {Param("cfgID", CoreTypes::Int32())}, CoreTypes::Int64(),
                      [](PlayerAssetMgr& self, std::vector<Value>& arguments) {
                          // Position 0 is the single parameter declared above; the two must be
                          // kept in step when parameters are added.
                          return self.GetPlayerAssetNum(arguments.at(0).As<std::int32_t>());
                      });
    });
}

void AddCity()
{
    using ScriptGame::City::CityEntityMgr;
    Manager<CityEntityMgr>([](Members<CityEntityMgr>& entities) {
        entities
            .Property("EntityCount", CoreTypes::Int32(),
                      [](CityEntityMgr& self) { return static_cast<std::int32_t>(self.GetLCityEntities().size()); })
            .Method("GetBuildingLevel", {Param("cfgId", CoreTypes::Int32())}, CoreTypes::Int32(),
                    [](CityEntityMgr& self, std::vector<Value>& arguments) {
                        const Ptr<ScriptGame::City::LCityEntity> building =
                            self.OneLCityBuilding(arguments.at(0).As<std::int32_t>());
                        const Ptr<cspb::CityUnitInfo> info = building ? building->UnitInfo : nullptr;
                        // The level sits behind four links, and each may be missing: the building,
                        // its info, the property and the building part. Any gap gives 0, so a
                        // result of 0 does not prove that the building exists.
                        return info && info->property && info->property->building ? info->property->building->level : 0;
                    });
    });
    Manager<CameraMgr>([](Members<CameraMgr>& camera) {
        camera.Property("CurrentModeType", CoreTypes::Int32(),
                        [](CameraMgr& self) { return static_cast<std::int32_t>(self.CurrentModeType()); });
    });
    Manager<QEL::ModuleMgr>([](Members<QEL::ModuleMgr>& modules) {
        modules.Property("ModuleCount", CoreTypes::Int32(),
                         [](QEL::ModuleMgr& self) { return static_cast<std::int32_t>(self.Modules().size()); });
    });
}

} // namespace

void ConsoleTypes::Register()
{
    // Must run before the sweep below. If a manager that is also a module were swept first, its
    // name would be taken by a type with little more than `I`, and its hand-written members would
    // be refused.
    static const bool managers = [] {
        AddWeather();
        AddMiniGames();
        AddPlayer();
        AddCity();
        return true;
    }();
    static_cast<void>(managers);
    // Runs at each call. Modules whose names are known are turned away by NewType, so a repeated
    // call with the same modules adds nothing.
    for (QEL::IModule* module : QEL::ModuleMgr::I().Modules()) {
        Module(*module);
    }
}

} // namespace Q7::ScriptCore
