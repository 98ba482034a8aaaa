/*
 * Copies a target's position and rotation onto the component's own node in each frame, through a
 * callback that the frame update registry holds from OnEnable to OnDisable. With FollowCamera the
 * target is looked up on enabling, so a camera bound later is picked up only at the next enable.
 * AnimNodeConfig has just its reflection set up here.
 */
#include "game/kit/utils/CustomFollow.h"

#include "core/frame/FrameUpdateRegistry.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "script/camera/CameraMgr.h"

namespace Q7::ScriptGame {

void CustomFollow::RegisterType()
{
    Reflect<CustomFollow, Component>("CustomFollow")
        .Field("Target", &CustomFollow::Target)
        .Field("Offset", &CustomFollow::Offset)
        .Field("Euler", &CustomFollow::Euler)
        .Field("AfterCamera", &CustomFollow::AfterCamera)
        .Field("FollowCamera", &CustomFollow::FollowCamera);
}

void CustomFollow::OnEnable()
{
    if (FollowCamera) {
        const Ref<Camera>& camera = CameraMgr::I().BindCamera();
        Target = camera ? camera->GetNode() : Ref<Node>();
    }
    if (!Target) {
        // Nothing is registered here, so a Target assigned later is followed only from the next
        // enable.
        return;
    }
    if (AfterCamera) {
        FrameUpdateRegistry::I().RegisterLateUpdate(this, [this] { Follow(); });
    } else {
        FrameUpdateRegistry::I().RegisterUpdate(this, [this] { Follow(); });
    }
}

void CustomFollow::OnDisable()
{
    // Both are dropped, since AfterCamera may have changed after OnEnable chose one.
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    FrameUpdateRegistry::I().UnregisterLateUpdate(this);
}

void CustomFollow::Follow()
{
    if (!Target) {
        return;
    }
    const Quaternion rotation = Target->Rotation();
    GetNode()->SetPosition(Target->Position() + rotation * Offset);
    GetNode()->SetRotation(rotation * Quaternion::Euler(Euler));
}

void AnimNodeConfig::RegisterType()
{
    Reflect<AnimNode>("AnimNode").Field("Node", &AnimNode::Node).Field("AnimName", &AnimNode::AnimName);
    Reflect<AnimNodeConfig, Component>("AnimNodeConfig").Field("Nodes", &AnimNodeConfig::Nodes);
}

} // namespace Q7::ScriptGame
