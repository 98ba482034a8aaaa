/*
 * Gives a renderer its own copies of chosen materials and switches UV scrolling on one of them at
 * a time. InitMaterials puts the copies into the slots, and SetAnimation then finds a state by
 * name and hands it to ChangeState. The address of the template material is the key that links
 * states, copies and the current state. InitMaterials must run first, since SetAnimation treats a
 * state without a copy as no state.
 */
#include "actors/actor/ActorUvAnim.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <bit>

namespace Q7::ScriptCore {

const std::string& ActorUvAnimStateData::StateName()
{
    // The asset's name is stored on the first call, so a later change of it is not seen.
    if (m_StateName.empty()) {
        m_StateName = Name;
    }
    return m_StateName;
}

std::int64_t ActorUvAnimStateData::MaterialHashCode() const
{
    // An address, good only within this run of the process and not for saving.
    return materialTemplate ? static_cast<std::int64_t>(std::bit_cast<std::intptr_t>(materialTemplate.Get())) : 0;
}

void ActorUvAnim::RegisterType()
{
    engine::Reflect<ActorUvAnimStateData, engine::Asset>("ActorUvAnimStateData")
        .Field("m_StateName", &ActorUvAnimStateData::m_StateName)
        .Field("shaderUvToggleName", &ActorUvAnimStateData::shaderUvToggleName)
        .Field("shaderSpeedName", &ActorUvAnimStateData::shaderSpeedName)
        .Field("baseSpeed", &ActorUvAnimStateData::baseSpeed)
        .Field("materialTemplate", &ActorUvAnimStateData::materialTemplate);
    engine::Reflect<ActorUvAnim, engine::Component>("ActorUvAnim")
        .Field("renderer", &ActorUvAnim::renderer)
        .Field("animStateInfos", &ActorUvAnim::animStateInfos);
}

void ActorUvAnim::Start()
{
    InitMaterials(renderer);
}

void ActorUvAnim::InitMaterials(const base::Ref<engine::Renderer>& actorRender)
{
    if (!actorRender) {
        return;
    }
    // A separate list: changes to it reach the renderer only through SetSharedMaterials at the
    // end.
    std::vector<base::Ptr<engine::Material>> slots = actorRender->SharedMaterials();
    for (base::Ptr<engine::Material>& slot : slots) {
        if (!slot) {
            continue;
        }
        const auto key = static_cast<std::int64_t>(std::bit_cast<std::intptr_t>(slot.Get()));
        const base::Ptr<ActorUvAnimStateData> state = GetState(key);
        if (!state) {
            continue;
        }
        // With slots A, B, A and a state for A alone, the first A makes the copy, B stays as it is
        // and the last A reuses the copy.
        auto copy = m_Materials.find(key);
        if (copy == m_Materials.end()) {
            base::Ptr<engine::Material> made = state->materialTemplate->Copy();
            made->Name = state->Name + "_Clone";
            copy = m_Materials.emplace(key, std::move(made)).first;
        }
        slot = copy->second;
    }
    actorRender->SetSharedMaterials(std::move(slots));
}

base::Ptr<ActorUvAnimStateData> ActorUvAnim::GetState(const std::string& animName) const
{
    for (const base::Ptr<ActorUvAnimStateData>& state : animStateInfos) {
        if (state && state->StateName() == animName) {
            return state;
        }
    }
    return nullptr;
}

base::Ptr<ActorUvAnimStateData> ActorUvAnim::GetState(std::int64_t stateHashCode) const
{
    for (const base::Ptr<ActorUvAnimStateData>& state : animStateInfos) {
        // The first match wins, so of two states with one template the earlier one is returned.
        if (state && state->MaterialHashCode() == stateHashCode) {
            return state;
        }
    }
    return nullptr;
}

void ActorUvAnim::SetAnimation(const std::string& animName)
{
    base::Ptr<ActorUvAnimStateData> state = GetState(animName);
    if (state && !ContainsState(state->MaterialHashCode())) {
        state = nullptr;
    }
    ChangeState(state);
}

void ActorUvAnim::ChangeState(const base::Ptr<ActorUvAnimStateData>& tarState)
{
    // -1 stands for no current state. Switching off comes before switching on: when the target is
    // already current, its toggle goes to 0 and then 1, and the reverse order would leave it off.
    if (m_CurStateHashCode > 0) {
        if (const base::Ptr<ActorUvAnimStateData> current = GetState(m_CurStateHashCode)) {
            const auto copy = m_Materials.find(m_CurStateHashCode);
            if (copy != m_Materials.end()) {
                copy->second->SetInt(current->shaderUvToggleName, 0);
            }
        }
        m_CurStateHashCode = -1;
    }
    if (!tarState) {
        return;
    }
    const std::int64_t key = tarState->MaterialHashCode();
    const auto copy = m_Materials.find(key);
    if (copy != m_Materials.end()) {
        copy->second->SetInt(tarState->shaderUvToggleName, 1);
        copy->second->SetFloat(tarState->shaderSpeedName, tarState->baseSpeed);
    }
    // Recorded even when no copy was found; SetAnimation filters such states out, a direct caller
    // does not.
    m_CurStateHashCode = key;
}

} // namespace Q7::ScriptCore
