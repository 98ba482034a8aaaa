#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector3.h"
#include "game/Fwd.h"

#include <cstdint>
#include <set>

namespace Q7::ScriptGame::StormGame {

class IAttack;

/// How far a storm target is from whole. `Broken` is final.
enum class RepairState : int32_t
{
    Intact = 0,
    Damaged = 1,
    Repairing = 2,
    Broken = 3,
};

/// Something of the storm game's map that attacks aim at and workers walk to: a storm building. The game holds a target
/// by its id and finds it again through `StormTargets`, so a target that is gone resolves to nothing.
class ITarget
{
public:
    virtual ~ITarget() = default;

    /// The centre of the footprint.
    virtual Vector3 TargetPos() const = 0;
    /// Where the shown model stands; `TargetPos` without one.
    virtual Vector3 TargetRenderPos() const = 0;
    virtual int64_t TargetId() const = 0;
    virtual int32_t TargetCfgId() const = 0;
    /// The footprint in grid cells.
    virtual RectInt TargetRect() const = 0;
    /// Half the size of the collider.
    virtual Vector3 TargetExtents() const = 0;
};

/// A target that attacks damage.
class IAttackTarget : public virtual ITarget
{
public:
    /// The node that hit events name.
    virtual Ref<Node> AttackTargetGo() const = 0;
    virtual float AttackTargetRadius() const = 0;
    /// Collects damage, which the repair system turns into lost hit points.
    virtual void UnderAttack(IAttack* attack, float damage) = 0;
    virtual bool CanBeAttack() const = 0;
};

/// A target that workers repair.
class IRepairTarget : public virtual ITarget
{
public:
    /// Damage collected since the repair system last read it.
    virtual float Damage() const = 0;
    virtual void SetDamage(float damage) = 0;
    /// The workers on it; none before its first repair.
    virtual std::set<int64_t>* Repairers() = 0;
    virtual void SetRepairers(std::set<int64_t> repairers) = 0;
    virtual void OnRepairStateChange(RepairState pre, RepairState cur) = 0;
    virtual float MaxHp() const = 0;
    virtual void OnHpChange(float pre, float currentHp, float damage, float repair) = 0;
    virtual bool CanBroken() const = 0;
};

/// The storm targets that exist, by id. A target enters when it is made and leaves when it is destroyed, so that the
/// game's lists, which keep ids, never reach a destroyed one. Main thread only.
namespace StormTargets {

/// Under the id that the target has now; it leaves under the same id, which may be gone from it by then.
void Add(int64_t id, ITarget& target);
void Remove(int64_t id, const ITarget& target);
ITarget* Find(int64_t id);

template <class T>
T* FindAs(int64_t id)
{
    return dynamic_cast<T*>(Find(id));
}

} // namespace StormTargets
} // namespace Q7::ScriptGame::StormGame
