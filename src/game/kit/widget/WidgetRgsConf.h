#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <array>
#include <string_view>

namespace Q7::ScriptGame {

/// Which presenter and view make each widget style, and in which space it lives.
namespace WidgetRgsConf {

constexpr std::string_view CookHouse = "CookHouse";
/// Declared, but no style is registered under it.
constexpr std::string_view Canteen = "Canteen";
constexpr std::string_view GatherGroup = "GatherGroup";
constexpr std::string_view BuildUpgrade = "BuildUpgrade";
constexpr std::string_view StormHp = "StormHp";
constexpr std::string_view StyleYellow = "StyleYellow";
constexpr std::string_view StyleAlpha = "StyleAlpha";
constexpr std::string_view StyleWorker = "StyleWorker";
constexpr std::string_view StyleUnknown = "StyleUnknown";
constexpr std::string_view StyleExplorationNewDiscovery = "StyleExplorationNewDiscovery";
constexpr std::string_view StyleHungUpPoint = "StyleHungUpPoint";
constexpr std::string_view StyleHungUpNewDiscovery = "StyleHungUpNewDiscovery";
constexpr std::string_view StyleExplorationTeam = "StyleExplorationTeam";
constexpr std::string_view StyleBuildName = "StyleBuildName";
/// Declared, but no style is registered under it.
constexpr std::string_view StylePaddleWheelRepair = "StylePaddleWheelRepair";
constexpr std::string_view StylePaddleWheelReadyMove = "StylePaddleWheelReadyMove";
constexpr std::string_view StyleArrowEffect = "StyleArrowEffect";

/// The building menus with one to five buttons.
constexpr std::array<std::string_view, 5> Clovers{"Clover1", "Clover2", "Clover3", "Clover4", "Clover5"};

/// Registers every style with `UnifyWidgetMgr`.
void Register();
void RegisterByBubble();
void RegisterByClover();

} // namespace WidgetRgsConf

/// The module of the whole widget framework: the manager, the styles and the models. Main thread only.
class UnifyWidgetModule final : public SingletonActivableModule<UnifyWidgetModule>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override;
};

} // namespace Q7::ScriptGame
