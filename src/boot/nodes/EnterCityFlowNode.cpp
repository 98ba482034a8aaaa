#include "boot/nodes/EnterCityFlowNode.h"

#include "boot/flow/FlowContext.h"
#include "boot/loading/BootLoadingView.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "script/graphics/GraphicsInit.h"
#include "ui/startup/LoginUIProxy.h"

#include <stdexcept>

namespace Q7::ScriptCore::BootFlow {

namespace {

constexpr int32_t kFirstCity = 13111001;
constexpr float kFadeTime = 0.5f;

/// Covers the screen with black, and ends once the loading view has faded in, if it still does. The black screen's
/// window lies under the loading view: while that is on screen, fading in over the first scene's black or covering
/// everything, a fade into black would not be seen, so the black is there at once and hides the city from its first
/// frame; the one fade that shows is the fade out of the black into the city.
engine::Task<> FadeToBlack(base::Ptr<FlowContext> context)
{
    const float fade = BootLoadingView::IsShown() ? 0 : kFadeTime;
    co_await ScriptGame::Guide::BlackScreenMgr::I().Enter(ScriptGame::Guide::BSStyle::Image, nullptr, fade);
    co_await context->LoadingViewShown;
    context->CancellationToken().ThrowIfCancelled();
}

} // namespace

engine::Task<FlowCode> EnterCityFlowNode::OnStart(base::Ptr<FlowContext> context, std::any /*args*/)
{
    // A restart may replace this run while it waits; its log-out has already ended the modules and the camera's
    // modes, so a replaced run stops at once instead of switching on a city that is gone.
    const engine::CancellationToken& token = context->CancellationToken();
    const std::string scene = context->ContextData == kFirstCity ? "Q7_City_01" : "Q7_City_02";
    // The run that a restart replaced may still be loading its scene, as on a slow machine: that load ends first, and
    // this run loads the city anew, where asking at once would be refused.
    co_await engine::WaitWhile([] { return QEL::GameSceneMgr::I().IsLoading(); }, token);
    // The city loads while the screen turns black behind the loading view, so that neither waits for the other; what
    // the player sees is the same: the loading view, the black screen, then the city.
    const engine::Task<bool> loading = QEL::GameSceneMgr::I().LoadScene(scene, true);
    const engine::Task<> blackened = FadeToBlack(context);
    const bool loaded = co_await loading;
    token.ThrowIfCancelled();
    if (!loaded) {
        throw std::runtime_error("the city scene " + scene + " did not load");
    }
    GraphicsInit::SetupMainCameraRendering(true);
    QEL::ModuleMgr::I().OnEvent<QEL::ISceneLoadedEvent>(scene);
    co_await engine::NextFrame(token);
    ScriptGame::City::CityMgr::I().SetActive(true);
    // The entities come on after the city, whose camera settings their rings and selections move the camera by. A way
    // off the city that a reconnect cut short, as the sea, left them off, and so did the world map.
    ScriptGame::City::CityEntityMgr& entities = ScriptGame::City::CityEntityMgr::I();
    if (!entities.IsActive()) {
        entities.SetActive(true);
    }
    entities.SetCanvasActive(true);
    co_await blackened;
    token.ThrowIfCancelled();
    co_await QEL::UI::LoginUIProxy::ShowLoadingScene(false, false);
    co_await engine::NextFrame(token);
    co_await ScriptGame::Guide::BlackScreenMgr::I().Exit(kFadeTime);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
