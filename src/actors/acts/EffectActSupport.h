#pragma once

#include "actors/Fwd.h"
#include "actors/acts/ActSet.h"
#include "actors/effects/EffectManager.h"
#include "engine/scene/Node.h"

#include <string>

namespace Q7::ScriptCore {

class QELActor;

/// A load callback for one run of an act: an effect that arrives for another run goes straight back.
template <class T>
Effect::LoadedCallback ForThisRun(T* act, void (T::*handler)(const Ptr<Effect>&))
{
    const std::int64_t setCookie = act->BindActSet->Cookie;
    const std::uint64_t run = act->RunCookie();
    return {act, [act, handler, setCookie, run](const Ptr<Effect>& effect) {
                if (!act->BindActSet || act->BindActSet->Cookie != setCookie || act->RunCookie() != run) {
                    EffectManager::I().RemoveEffect(effect);
                    return;
                }
                (act->*handler)(effect);
            }};
}

/// Drops the recorded points of every active trail below the node, so that a placed effect does not streak from
/// where it was last.
void ClearTrailRenderers(const Ref<Node>& obj);
/// Puts the node at height 0, keeping x and z.
void SetOnGround(const Ref<Node>& node);
/// The named bone below the actor's model, else the model itself.
Ref<Node> BoneOrModel(const QELActor& actor, const std::string& bone);
/// The named bone's world position, else the actor's.
Vector3 BonePosition(const QELActor& actor, const std::string& bone);

} // namespace Q7::ScriptCore
