#include "actors/acts/EffectActSupport.h"

#include "actors/actor/QELActor.h"
#include "engine/render/TrailRenderer.h"

namespace Q7::ScriptCore {

void ClearTrailRenderers(const Ref<Node>& obj)
{
    if (!obj) {
        return;
    }
    for (const Ref<engine::TrailRenderer>& trail : obj->GetComponentsInChildren<engine::TrailRenderer>()) {
        trail->Clear();
    }
}

void SetOnGround(const Ref<Node>& node)
{
    if (node) {
        Vector3 position = node->Position();
        position.y = 0;
        node->SetPosition(position);
    }
}

Ref<Node> BoneOrModel(const QELActor& actor, const std::string& bone)
{
    const Ref<Node> found = bone.empty() ? Ref<Node>() : actor.FindTransformInChild(bone);
    return found ? found : actor.ActorTransform();
}

Vector3 BonePosition(const QELActor& actor, const std::string& bone)
{
    const Ref<Node> found = bone.empty() ? Ref<Node>() : actor.FindTransformInChild(bone);
    return found ? found->Position() : actor.position();
}

} // namespace Q7::ScriptCore
