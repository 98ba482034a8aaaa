#pragma once

#include "boot/flow/FlowNode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Q7::ScriptCore::BootFlow {

/// A one-node flow that moves between the city and a scene of its own under the black screen. The black screen also
/// lifts when a step fails. Main thread only.
class SceneSwitchNode : public FlowNode
{
protected:
    engine::Task<FlowCode> OnStart(base::Ptr<FlowContext> context, std::any args) final;
    /// What happens while the screen is black.
    virtual engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) = 0;
};

/// "city2explore": the city goes off and the exploration sea opens, with the team of the argument focused (a boxed
/// 32-bit index, or none for no team).
class SwitchSceneCity2Exploration final : public SceneSwitchNode
{
public:
    static void City2Exploration(std::any args = {});

protected:
    engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) override;
};

/// "explore2city": the sea closes and the city comes back, its entities and HUD with it.
class SwitchSceneExploration2City final : public SceneSwitchNode
{
public:
    static void Exploration2City(std::any args = {});

protected:
    engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) override;
};

/// "city2storm": the city goes off and the storm scene opens with the storm game in it: the event's game, or the game
/// and layout of a (boxed) `StormGameArgs`, started at once.
class SwitchSceneCity2StormGame final : public SceneSwitchNode
{
public:
    static void City2Storm(std::any args = {});

protected:
    engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) override;
};

/// "storm2city": the storm game ends, its scene closes and the city comes back with its weather, grid and HUD.
class SwitchSceneStormGame2City final : public SceneSwitchNode
{
public:
    static void Storm2City(std::any args = {});

protected:
    engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) override;
};

/// A storm game's config id and layout name.
using StormGameArgs = std::pair<int32_t, std::string>;

/// "city2fishing": the city goes off and the fishing game opens, for a story step (a `FishingGameMgr::StoryEntry`) or
/// a city entity (a `Ptr<LCityEntity>`). Any other argument is an error that switches nothing off, and a game that
/// cannot be entered gives the player the city back.
class SwitchSceneCity2FishingGame final : public SceneSwitchNode
{
public:
    static void City2FishingGame(std::any args);

protected:
    engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) override;
};

/// "fishing2city": the fishing game ends and the city comes back with its HUD.
class SwitchSceneFishingGame2City final : public SceneSwitchNode
{
public:
    static void FishingGame2City(std::any args = {});

protected:
    engine::Task<FlowCode> Switch(base::Ptr<FlowContext> context, std::any args) override;
};

/// Lets the game's features start the switches, which only the boot knows.
void InstallSceneSwitches();

} // namespace Q7::ScriptCore::BootFlow
