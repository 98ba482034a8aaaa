/*
 * Turns plain indices and directions into shown sprites and animator parameters. A sprite change
 * passes from the group index to the sprite index, each checked against its range, and ends at the
 * group's renderer. The motion component looks up its animators in Awake, keeps the last direction
 * given for each and writes both again whenever it is enabled.
 */
#include "actors/actor/ActorModelParts.h"

#include "core/log/D.h"
#include "core/scene/Hierarchy.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace Q7::ScriptCore {

void ActorSpriteGroup::SetSprite(int spriteIdx) const
{
    // The same conditions are tested again below, so the element access does not depend on what
    // the assert does.
    QEL::D::I().Assert(m_SpriteRenderer && !m_Sprites.empty(), "");
    if (m_SpriteRenderer && spriteIdx >= 0 && spriteIdx < static_cast<int>(m_Sprites.size())) {
        m_SpriteRenderer->ShownSprite = m_Sprites[spriteIdx];
    }
}

void ActorSpriteAnim::RegisterType()
{
    engine::Reflect<ActorSpriteGroup>("ActorSpriteGroup")
        .Field("m_Sprites", &ActorSpriteGroup::m_Sprites)
        .Field("m_SpriteRenderer", &ActorSpriteGroup::m_SpriteRenderer);
    engine::Reflect<ActorSpriteAnim, engine::Component>("ActorSpriteAnim")
        .Field("m_SpriteGroups", &ActorSpriteAnim::m_SpriteGroups);
}

void ActorSpriteAnim::SetSpriteGroup(int groupIdx, int spriteIdx) const
{
    QEL::D::I().Assert(!m_SpriteGroups.empty(), "");
    // With three groups, 0 to 2 are passed on, while -1 and 3 change nothing.
    if (groupIdx >= 0 && groupIdx < static_cast<int>(m_SpriteGroups.size())) {
        m_SpriteGroups[groupIdx].SetSprite(spriteIdx);
    }
}

void ActorMotion::RegisterType()
{
    engine::Reflect<ActorMotion, engine::Component>("ActorMotion");
}

void ActorMotion::Awake()
{
    m_BaseAnimator = QEL::Common::FindComponentInObjChild<engine::Animator>(GetNode(), "base");
    m_GunAnimator = QEL::Common::FindComponentInObjChild<engine::Animator>(GetNode(), "gun", false);
}

void ActorMotion::OnEnable()
{
    // Either animator may be absent. The kept direction is (0, 1) until a setter changes it, and
    // its y goes to the parameter ending in z.
    if (m_BaseAnimator) {
        m_BaseAnimator->SetFloat(engine::NameHash("move_dir_x"), m_MoveDirection.x);
        m_BaseAnimator->SetFloat(engine::NameHash("move_dir_z"), m_MoveDirection.y);
    }
    if (m_GunAnimator) {
        m_GunAnimator->SetFloat(engine::NameHash("fire_dir_x"), m_FireDirection.x);
        m_GunAnimator->SetFloat(engine::NameHash("fire_dir_z"), m_FireDirection.y);
    }
}

void ActorMotion::SetMoveDirection(float x, float z)
{
    // Without the animator the direction is not kept either, so MoveDirection() goes on returning
    // the earlier value.
    if (!m_BaseAnimator) {
        return;
    }
    m_MoveDirection = {x, z};
    m_BaseAnimator->SetFloat(engine::NameHash("move_dir_x"), x);
    m_BaseAnimator->SetFloat(engine::NameHash("move_dir_z"), z);
}

void ActorMotion::SetFireDirection(float x, float z)
{
    if (!m_GunAnimator) {
        return;
    }
    m_FireDirection = {x, z};
    m_GunAnimator->SetFloat(engine::NameHash("fire_dir_x"), x);
    m_GunAnimator->SetFloat(engine::NameHash("fire_dir_z"), z);
}

void Animators::RegisterType()
{
    engine::Reflect<Animators, engine::Component>("Animators").Field("animators", &Animators::animators);
}

} // namespace Q7::ScriptCore
