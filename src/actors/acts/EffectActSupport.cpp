/*
 * Helps acts find the node or position for an effect, put that node on the ground and clear its
 * trails before it shows. The functions keep nothing between calls; the trail clearing only
 * borrows a pooled list, filled by a recursive walk.
 */
#include "actors/acts/EffectActSupport.h"

#include "actors/actor/QELActor.h"
#include "core/pool/Pool.h"
#include "engine/render/TrailRenderer.h"

namespace Q7::ScriptCore {

namespace {

using TrailList = QEL::Utility::ListPool<Ref<engine::TrailRenderer>>;

/// The trails of the node and of its active descendants.
void CollectTrails(const Node& node, std::vector<Ref<engine::TrailRenderer>>& trails)
{
    for (const Ptr<engine::Component>& component : node.Components()) {
        if (auto* const trail = dynamic_cast<engine::TrailRenderer*>(component.Get())) {
            trails.emplace_back(trail);
        }
    }
    for (const Ptr<Node>& child : node.Children()) {
        // Only children are tested, so trails on the starting node are collected even while that
        // node is switched off. An inactive child cuts off its whole subtree.
        if (child->ActiveSelf()) {
            CollectTrails(*child, trails);
        }
    }
}

} // namespace

void ClearTrailRenderers(const Ref<Node>& obj)
{
    if (!obj) {
        return;
    }
    // Effects are placed often, so the list is borrowed rather than made each time.
    TrailList::Element trails = TrailList::Get();
    CollectTrails(*obj, *trails);
    for (const Ref<engine::TrailRenderer>& trail : *trails) {
        trail->Clear();
    }
    TrailList::Release(std::move(trails));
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
    // An empty name skips the search and ends at the model node, just like a name that is not
    // found.
    const Ref<Node> found = bone.empty() ? Ref<Node>() : actor.FindTransformInChild(bone);
    return found ? found : actor.ActorTransform();
}

Vector3 BonePosition(const QELActor& actor, const std::string& bone)
{
    // Unlike in BoneOrModel, the fallback is the actor's own position, not that of its model node.
    const Ref<Node> found = bone.empty() ? Ref<Node>() : actor.FindTransformInChild(bone);
    return found ? found->Position() : actor.position();
}

} // namespace Q7::ScriptCore
