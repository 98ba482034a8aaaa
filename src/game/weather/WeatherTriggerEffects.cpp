/*
 * Runs the effects a weather scene starts at a point: lightning, a tornado, falling objects and
 * floating debris. `TriggerEffect` places an effect and returns an id, `UpdateEffect` advances or
 * sweeps what it started, and `EndEffect` takes it down. Thunder and falling objects keep lists of
 * their clones, which `UpdateEffect` must visit for finished ones to be destroyed. Debris is kept
 * in a map by instance id, so the caller needs the returned id to move or end a piece.
 * `ParticleSounds` stands apart and turns growth in a particle count into sound events.
 */
#include "game/weather/WeatherTriggerEffects.h"

#include "actors/effects/EffectManager.h"
#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/kit/utils/LRandom.h"
#include "game/weather/WeatherConfigObject.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherThunder.h"
#include "game/weather/WeatherUtils.h"

namespace Q7::ScriptGame {
namespace {

/// Clones a template under its own parent, placed and turned as asked, and shows it.
Ref<Node> CloneAt(const Ref<Node>& original, const TriggerEffectProp& prop)
{
    const Ref<Node> clone = engine::Instantiate(original, original->Parent());
    clone->SetPosition(prop.Pos);
    clone->SetLocalEulerAngles(prop.Euler);
    clone->SetActive(true);
    return clone;
}

// Asks the effect manager for one effect and places it. When no effect comes back, nothing is
// shown and the caller carries on, so a burst can't hold up the clean-up around it.
void Burst(int displayKey, Vector3 position)
{
    if (const Ptr<Effect> effect = EffectManager::I().CreateEffect(displayKey, 1, {}, EffectCacheType::Normal, false)) {
        effect->SetPosition(position);
    }
}

} // namespace

// Any of the templates, the last too: drawn below count − 1, the last template of a list would never fall.
size_t DrawTemplate(size_t count)
{
    // The callers turn away an empty list first, so `count` is at least 1 and the result can index
    // the list directly.
    return static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(count)));
}

void WeatherTriggerThunder::RegisterType()
{
    // The common base is registered here, along with its first derived type. The tornado, drop and
    // impact types name the same base without registering it themselves.
    Reflect<WeatherTriggerEffectBase, Component>("WeatherTriggerEffectBase")
        .Field("EffectType", &WeatherTriggerEffectBase::EffectType)
        .Field("Running", &WeatherTriggerEffectBase::Running)
        .Field("IsInstantiate", &WeatherTriggerEffectBase::IsInstantiate);
    Reflect<WeatherTriggerThunder, WeatherTriggerEffectBase>("WeatherTriggerThunder")
        .Field("ThunderCfg", &WeatherTriggerThunder::ThunderCfg)
        .Field("ThunderRenderer", &WeatherTriggerThunder::ThunderRenderer);
}

// Either clones the scene's bolt for this strike or restarts the one bolt it has. Returns the
// instance id of the node used, or 0 when the bolt or its configuration is not set. `prop.Euler`
// turns clones only; the shared bolt just takes the position.
int WeatherTriggerThunder::TriggerEffect(const TriggerEffectProp& prop)
{
    if (!ThunderRenderer || !ThunderCfg) {
        return 0;
    }
    Running = true;
    if (IsInstantiate) {
        const Ref<Node> clone = CloneAt(ThunderRenderer->GetNode(), prop);
        const Ref<WeatherThunder> bolt = clone->GetComponent<WeatherThunder>();
        if (bolt) {
            bolt->Begin(*ThunderCfg);
            // From here `UpdateEffect` and `EndEffect` find the clone through this list, and they
            // destroy it.
            m_Thunders.push_back(bolt);
        }
        return clone->InstanceId();
    }
    ThunderRenderer->Begin(*ThunderCfg);
    ThunderRenderer->GetNode()->SetPosition(prop.Pos);
    return ThunderRenderer->GetNode()->InstanceId();
}

// Advances each running bolt by one frame and drops those that have stopped. `Running` falls once
// no bolt is left, in shared mode as soon as the scene's own bolt stops.
void WeatherTriggerThunder::UpdateEffect(float dayProcess, const Ref<Light>& mainLight,
                                         const Ptr<WeatherConfigObject>& weatherCfg)
{
    if (!ThunderCfg) {
        Running = false;
        return;
    }
    if (!IsInstantiate) {
        if (ThunderRenderer && ThunderRenderer->Running) {
            WeatherUtils::UpdateThunder(*ThunderCfg, *ThunderRenderer, dayProcess, mainLight.Get(),
                                        ThunderRenderer->Renderer.Get(), weatherCfg.Get());
        } else {
            Running = false;
        }
        return;
    }
    // Walking from the back keeps the indices still to come valid after an erase. With three
    // bolts, i takes 2, 1, 0, and erasing 1 moves only the bolt already visited at 2.
    for (size_t i = m_Thunders.size(); i-- > 0;) {
        // A copy, not a reference: the element is erased below, before the bolt's node is
        // destroyed.
        const Ref<WeatherThunder> bolt = m_Thunders[i];
        if (bolt && bolt->Running) {
            WeatherUtils::UpdateThunder(*ThunderCfg, *bolt, dayProcess, mainLight.Get(), bolt->Renderer.Get(),
                                        weatherCfg.Get());
            continue;
        }
        m_Thunders.erase(m_Thunders.begin() + static_cast<std::ptrdiff_t>(i));
        if (bolt) {
            engine::Destroy(bolt->GetNode());
        }
    }
    if (m_Thunders.empty()) {
        Running = false;
    }
}

void WeatherTriggerThunder::EndEffect(const TriggerEffectProp& /*prop*/)
{
    Running = false;
    if (IsInstantiate) {
        // Ends every clone at once, since the position and id in the argument are not used. In
        // shared mode the scene's bolt is kept, because a later trigger needs it again.
        for (const Ref<WeatherThunder>& bolt : m_Thunders) {
            if (bolt) {
                engine::Destroy(bolt->GetNode());
            }
        }
        m_Thunders.clear();
    }
}

void WeatherTriggerTornado::RegisterType()
{
    Reflect<WeatherTriggerTornado, WeatherTriggerEffectBase>("WeatherTriggerTornado")
        .Field("Renderer", &WeatherTriggerTornado::Renderer);
}

// Meant to be called repeatedly: each call shows and moves the same node and returns the same id.
// Only `m_First` separates the start from a move, so the sound event goes out once per run and not
// on each call. Returns 0 without a renderer.
int WeatherTriggerTornado::TriggerEffect(const TriggerEffectProp& prop)
{
    if (!Renderer) {
        return 0;
    }
    const Ref<Node>& node = Renderer->GetNode();
    node->SetActive(true);
    node->SetPosition(prop.Pos);
    if (m_First) {
        m_First = false;
        EventMgr::I().FireEvent(this, TEventAudioTornadoTrigger{.On = true, .Go = node});
    }
    return node->InstanceId();
}

void WeatherTriggerTornado::EndEffect(const TriggerEffectProp& /*prop*/)
{
    if (!Renderer) {
        return;
    }
    Renderer->GetNode()->SetActive(false);
    EventMgr::I().FireEvent(this, TEventAudioTornadoTrigger{.On = false, .Go = Renderer->GetNode()});
    // Arms the start event again, so the next trigger counts as a new tornado with its own sound.
    m_First = true;
}

void WeatherDropObj::RegisterType()
{
    Reflect<WeatherDropObj, Component>("WeatherDropObj")
        .Field("TotalTime", &WeatherDropObj::TotalTime)
        .Field("Obj", &WeatherDropObj::Obj)
        .Field("DisplayKey", &WeatherDropObj::DisplayKey);
}

// Starts the fall from zero. `Update` does nothing until this has set `Running`, so a drop that is
// merely active in the scene never bursts by itself.
void WeatherDropObj::Init()
{
    m_Time = 0;
    Running = true;
    if (Obj) {
        Obj->SetActive(true);
    }
}

void WeatherDropObj::Update()
{
    if (!Running) {
        return;
    }
    // The time is tested before it is advanced, so the burst comes one update after the limit is
    // passed. With 0.767 and steps of 0.25 the time goes 0.25, 0.5, 0.75, 1.0, and the fifth
    // update bursts.
    if (m_Time >= TotalTime) {
        // This is the signal for the owner: `WeatherTriggerObjDrop::UpdateEffect` destroys the
        // node of a drop that no longer runs.
        Running = false;
        Burst(DisplayKey, GetNode()->Position());
        return;
    }
    m_Time += Time::DeltaTime();
}

void WeatherTriggerObjDrop::RegisterType()
{
    Reflect<WeatherTriggerObjDrop, WeatherTriggerEffectBase>("WeatherTriggerObjDrop")
        .Field("Objs", &WeatherTriggerObjDrop::Objs);
}

// Starts one drop from a randomly drawn template. Unlike thunder and tornado, failure is -1 here:
// cloning is off, the list is empty, or the drawn entry is null.
int WeatherTriggerObjDrop::TriggerEffect(const TriggerEffectProp& prop)
{
    if (!IsInstantiate || Objs.empty()) {
        return -1;
    }
    const Ref<Node>& original = Objs[DrawTemplate(Objs.size())];
    if (!original) {
        return -1;
    }
    const Ref<Node> clone = CloneAt(original, prop);
    if (const Ref<WeatherDropObj> drop = clone->GetComponent<WeatherDropObj>()) {
        // The clone's own timer must be started before it joins the list, or the next sweep would
        // take it for finished and destroy it.
        drop->Init();
        m_AllInstance.push_back(drop);
    }
    Running = true;
    return clone->InstanceId();
}

void WeatherTriggerObjDrop::UpdateEffect(float /*dayProcess*/, const Ref<Light>& /*mainLight*/,
                                         const Ptr<WeatherConfigObject>& /*weatherCfg*/)
{
    if (!IsInstantiate) {
        return;
    }
    // The drops time themselves, so this only sweeps. It goes backwards for the same reason as the
    // thunder list, and a null entry is erased with nothing to destroy.
    for (size_t i = m_AllInstance.size(); i-- > 0;) {
        const Ref<WeatherDropObj> drop = m_AllInstance[i];
        if (drop && drop->Running) {
            continue;
        }
        m_AllInstance.erase(m_AllInstance.begin() + static_cast<std::ptrdiff_t>(i));
        if (drop) {
            engine::Destroy(drop->GetNode());
        }
    }
    if (m_AllInstance.empty()) {
        Running = false;
    }
}

void WeatherTriggerObjDrop::EndEffect(const TriggerEffectProp& /*prop*/)
{
    if (!IsInstantiate) {
        return;
    }
    // Removes all drops still falling, without their burst. `Running` is not touched here; the
    // next `UpdateEffect` finds the list empty and clears it.
    for (const Ref<WeatherDropObj>& drop : m_AllInstance) {
        if (drop) {
            engine::Destroy(drop->GetNode());
        }
    }
    m_AllInstance.clear();
}

void WeatherImpactObj::RegisterType()
{
    Reflect<WeatherImpactObj, Component>("WeatherImpactObj").Field("Running", &WeatherImpactObj::Running);
}

void WeatherTriggerImpact::RegisterType()
{
    Reflect<WeatherTriggerImpact, WeatherTriggerEffectBase>("WeatherTriggerImpact")
        .Field("DisplayKey", &WeatherTriggerImpact::DisplayKey)
        .Field("Objs", &WeatherTriggerImpact::Objs);
}

// Moves the piece that `prop.Id` names, or makes a new one. An id of 0 asks for a new piece, and
// so in effect does an id that is unknown or whose node is gone. The new piece has its own
// instance id, so the caller must go on with the returned value and not the one it passed.
int WeatherTriggerImpact::TriggerEffect(const TriggerEffectProp& prop)
{
    if (!IsInstantiate || Objs.empty()) {
        return -1;
    }
    if (prop.Id != 0) {
        if (const auto found = m_AllInstance.find(prop.Id); found != m_AllInstance.end() && found->second) {
            found->second->SetPosition(prop.Pos);
            found->second->SetLocalEulerAngles(prop.Euler);
            return prop.Id;
        }
    }
    const Ref<Node>& original = Objs[DrawTemplate(Objs.size())];
    if (!original) {
        return -1;
    }
    const Ref<Node> clone = CloneAt(original, prop);
    m_AllInstance.insert_or_assign(clone->InstanceId(), clone);
    return clone->InstanceId();
}

// Gives null for an id that was never handed out or has already been ended.
Ref<Node> WeatherTriggerImpact::GetEffectGo(int id)
{
    const auto found = m_AllInstance.find(id);
    return found == m_AllInstance.end() ? nullptr : found->second;
}

// Ends a single piece, so an id is required; 0 or an unknown id changes nothing and shows no
// burst.
void WeatherTriggerImpact::EndEffect(const TriggerEffectProp& prop)
{
    if (!IsInstantiate || prop.Id == 0) {
        return;
    }
    const auto found = m_AllInstance.find(prop.Id);
    if (found == m_AllInstance.end()) {
        return;
    }
    // Holds the node past the erase, after which `found` may no longer be used.
    const Ref<Node> clone = found->second;
    m_AllInstance.erase(prop.Id);
    if (clone) {
        engine::Destroy(clone);
    }
    // The burst is placed at the position the caller passes, not where the piece last was, and it
    // plays even if the node was already gone.
    Burst(DisplayKey, prop.Pos);
}

void ParticleSounds::RegisterType()
{
    Reflect<ParticleSounds, Component>("ParticleSounds");
}

void ParticleSounds::Start()
{
    m_particleSystem = GetNode()->GetComponent<ParticleSystem>();
    prevParticleCount = 0;
}

void ParticleSounds::Update()
{
    if (!m_particleSystem) {
        return;
    }
    const int count = m_particleSystem->ParticleCount();
    // One event per update however many particles were added. Counts of 2, 5, 3, 4 give an event
    // at 5 and at 4, while the fall to 3 is silent.
    if (count > prevParticleCount) {
        EventMgr::I().FireEvent(this, TEventAudioThunderEnv{});
    }
    // Stored after a fall too, so that the next rise is measured from the lower count.
    prevParticleCount = count;
}

} // namespace Q7::ScriptGame
