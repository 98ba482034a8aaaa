/*
 * Replaces the current scene with the world map's, has the map manager enter map 0 and then turns
 * on the map camera's rendering. A load that fails throws, which leaves the map manager and the
 * camera untouched.
 */
#include "boot/nodes/EnterMapFlowNode.h"

#include "boot/flow/FlowContext.h"
#include "core/app/MapDef.h"
#include "core/scene/GameSceneMgr.h"
#include "script/graphics/GraphicsInit.h"
#include "script/worldmap/LMapMgr.h"
#include "ui/startup/LoginUIProxy.h"

#include <stdexcept>

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> EnterMapFlowNode::OnStart(base::Ptr<FlowContext> context, std::any /*args*/)
{
    const engine::CancellationToken& token = context->CancellationToken();
    if (!co_await QEL::GameSceneMgr::I().LoadScene(QEL::MapDef::WORLD_MAP_SCENE, true)) {
        throw std::runtime_error("the world map's scene QEL_WorldMap did not load");
    }
    // The load takes no token, so a run cancelled meanwhile stops here, before it changes the map.
    token.ThrowIfCancelled();
    LMapMgr::I().LoadMap(0, MapLoadAction::ChangeMapImmediatelyAndUnloadCurrentMap);
    // Not awaited: the map shows while the loading screen goes.
    QEL::UI::LoginUIProxy::ShowLoadingScene(false, false);
    GraphicsInit::SetupMapCameraRendering(true);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
