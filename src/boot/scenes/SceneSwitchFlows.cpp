#include "boot/scenes/SceneSwitchFlows.h"

#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/hud/UIHud.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "ui/window/WndMgr.h"

#include <stdexcept>

namespace Q7::ScriptCore::BootFlow {
namespace {

using ScriptGame::Exploration::ExplorationMgr;
using ScriptGame::Guide::BlackScreenMgr;

constexpr float kFadeTime = 0.5f;

template <class Node>
const FlowNodes& NodesOf()
{
    static const FlowNodes nodes{base::New<Node>()};
    return nodes;
}

int32_t TeamOf(const std::any& args)
{
    if (const auto* index = std::any_cast<int32_t>(&args)) {
        return *index;
    }
    if (const auto* index = std::any_cast<int>(&args); index) {
        return *index;
    }
    return 0;
}

} // namespace

engine::Task<FlowCode> SceneSwitchNode::OnStart(base::Ptr<FlowContext> context, std::any args)
{
    co_await BlackScreenMgr::I().Enter(ScriptGame::Guide::BSStyle::Image, nullptr, kFadeTime);
    FlowCode code = FlowCode::Exception;
    std::exception_ptr failure;
    try {
        code = co_await Switch(context, std::move(args));
    } catch (...) {
        failure = std::current_exception();
    }
    // The black screen never stays up, whatever failed below it.
    co_await BlackScreenMgr::I().Exit(kFadeTime);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return code;
}

void SwitchSceneCity2Exploration::City2Exploration(std::any args)
{
    FlowMgr::FlowRun("city2explore", NodesOf<SwitchSceneCity2Exploration>(), nullptr, std::move(args));
}

engine::Task<FlowCode> SwitchSceneCity2Exploration::Switch(base::Ptr<FlowContext> /*context*/, std::any args)
{
    const int32_t team = TeamOf(args);
    ScriptGame::City::CityMgr::I().SetActive(false);
    ScriptGame::City::CityEntityMgr::I().SetActive(false);
    QEL::UI::WndMgr::Hide<ScriptGame::UIHud>();
    if (!co_await QEL::GameSceneMgr::I().LoadAdditiveSceneAsync(ExplorationMgr::MapSceneName)) {
        throw std::runtime_error(std::string("the scene ") + ExplorationMgr::MapSceneName + " did not load");
    }
    ExplorationMgr::I().EnterExplorationMap(team);
    co_return FlowCode::Success;
}

void SwitchSceneExploration2City::Exploration2City(std::any args)
{
    FlowMgr::FlowRun("explore2city", NodesOf<SwitchSceneExploration2City>(), nullptr, std::move(args));
}

engine::Task<FlowCode> SwitchSceneExploration2City::Switch(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    ExplorationMgr::I().ExitExplorationMap();
    co_await QEL::GameSceneMgr::I().UnloadAdditiveSceneAsync(ExplorationMgr::MapSceneName);
    ScriptGame::City::CityMgr::I().SetActive(true);
    // The entities went off with the city; their listeners, their expiry sweep and the operations come back with them.
    ScriptGame::City::CityEntityMgr::I().SetActive(true);
    ScriptGame::City::CityEntityMgr::I().SetCanvasActive(true);
    ScriptGame::UnifyWidgetMgr::I().CutCategory(ScriptGame::WidgetCategory::City);
    QEL::UI::WndMgr::Show<ScriptGame::UIHud>();
    co_return FlowCode::Success;
}

void InstallSceneSwitches()
{
    ExplorationMgr::City2Exploration = [](int32_t teamIndex) {
        SwitchSceneCity2Exploration::City2Exploration(teamIndex > 0 ? std::any(teamIndex) : std::any());
    };
    ExplorationMgr::Exploration2City = [] { SwitchSceneExploration2City::Exploration2City(); };
}

} // namespace Q7::ScriptCore::BootFlow
