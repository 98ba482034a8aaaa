#pragma once

#include "actors/Fwd.h"
#include "base/math/Vector2.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Animator;
class Sprite;
class SpriteRenderer;
} // namespace engine

// Small components of actor models that animate them without a state of the actor.

namespace Q7::ScriptCore {

/// The sprites that one sprite renderer can show.
struct ActorSpriteGroup
{
    std::vector<Ptr<engine::Sprite>> m_Sprites;
    Ref<engine::SpriteRenderer> m_SpriteRenderer;

    /// An index outside the sprites changes nothing.
    void SetSprite(int spriteIdx) const;
};

/// Switches the sprites of a sprite-based model, group by group.
class ActorSpriteAnim : public engine::Component
{
public:
    static void RegisterType();

    std::vector<ActorSpriteGroup> m_SpriteGroups;

    void SetSpriteGroup(int groupIdx, int spriteIdx) const;
};

/// Feeds move and fire directions into the animators of a model's "base" and "gun" parts.
class ActorMotion : public engine::Component
{
public:
    static void RegisterType();

    void SetMoveDirection(float x, float z);
    void SetFireDirection(float x, float z);
    const base::Vector2& MoveDirection() const { return m_MoveDirection; }
    const base::Vector2& FireDirection() const { return m_FireDirection; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<engine::Animator> m_BaseAnimator;
    Ref<engine::Animator> m_GunAnimator;
    base::Vector2 m_MoveDirection{0, 1};
    base::Vector2 m_FireDirection{0, 1};
};

/// Holds references to a model's animators, for whatever drives them.
class Animators : public engine::Component
{
public:
    static void RegisterType();

    std::vector<Ref<engine::Animator>> animators;
};

} // namespace Q7::ScriptCore
