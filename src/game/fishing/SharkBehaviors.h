#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"

namespace engine {
class Animator;
}

namespace Q7::ScriptGame::FishingGame {

class RFishingEntityShark;

/// What a behaviour is set up with; `Time` counts down the time left.
struct IBehaviorData
{
    virtual ~IBehaviorData() = default;
    float Time = 0;
};

struct SharkBehaviorMoveData : IBehaviorData
{
    float MoveSpeed = 0;
};

struct SharkBehaviorTurnData : IBehaviorData
{
    float TurnSpeed = 0;
    float MoveSpeed = 0;
};

struct SharkBehaviorMoveToData : IBehaviorData
{
    Vector3 TargetPos;
    Vector3 TargetDir;
};

struct SharkBehaviorDieData : IBehaviorData
{};

/// One thing that the shark does for a while. An object is reused: each set-up replaces its data. Main thread only.
class ISharkBehavior : public Object
{
public:
    bool Enable() const { return m_Enable; }
    /// Once its time has run below zero.
    virtual bool IsFinish() const = 0;
    virtual void Setup(const Ptr<RFishingEntityShark>& target, const IBehaviorData& data) = 0;
    virtual void Start() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void End() { m_Enable = false; }

protected:
    /// Takes the shark and its animator; the die behaviour needs no node to move.
    void Bind(const Ptr<RFishingEntityShark>& target);
    void Play(const char* state) const;

    bool m_Enable = false;
    Ptr<RFishingEntityShark> m_Shark;
    Ref<engine::Animator> m_SharkAnim;
    Ref<Node> m_SharkTrans;
};

template <class Data>
class SharkBehaviorOf : public ISharkBehavior
{
public:
    bool IsFinish() const override { return m_BehaviorData.Time < 0; }
    void Setup(const Ptr<RFishingEntityShark>& target, const IBehaviorData& data) override
    {
        m_Enable = false;
        Bind(target);
        m_BehaviorData = static_cast<const Data&>(data);
    }

protected:
    Data m_BehaviorData;
};

/// Swims straight ahead.
class SharkBehaviorMove final : public SharkBehaviorOf<SharkBehaviorMoveData>
{
public:
    void Start() override;
    void Update(float deltaTime) override;
};

/// Swims on while it turns, always the same way round.
class SharkBehaviorTurn final : public SharkBehaviorOf<SharkBehaviorTurnData>
{
public:
    void Start() override;
    void Update(float deltaTime) override;
};

/// Glides to a place and a heading.
class SharkBehaviorMoveTo final : public SharkBehaviorOf<SharkBehaviorMoveToData>
{
public:
    void Setup(const Ptr<RFishingEntityShark>& target, const IBehaviorData& data) override;
    void Start() override;
    void Update(float deltaTime) override;

private:
    float m_Duration = 0;
};

/// Plays the death; its end may finish the game.
class SharkBehaviorDie final : public SharkBehaviorOf<SharkBehaviorDieData>
{
public:
    void Start() override;
    void Update(float deltaTime) override;
    void End() override;
};

} // namespace Q7::ScriptGame::FishingGame
