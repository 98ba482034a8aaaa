#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Q7::ScriptGame::StormGame {

class AttackSystem;
class IAttackTarget;
class ITarget;

/// One weather attack: what hits, how hard, how many times, and the lasting damage each hit leaves.
struct AttackData
{
    /// Names the attack in its finish event: random for generated and scripted attacks, 0 for the entry points.
    int64_t Id = 0;
    /// A value of `StormGameAttackType`.
    int32_t Type = 0;
    /// Shared out over the hits.
    float Damage = 0;
    int32_t TargetNum = 0;
    /// Damage per tick of the lasting damage of a hit.
    float Dot = 0;
    int64_t DotInterval = 0;
    /// 0 or less: no lasting damage.
    int64_t DotDuration = 0;
    /// The building kind to aim at; 0 or less: any.
    int32_t CfgId = 0;
};

/// The ids of the targets picked for an attack, in the order drawn.
using TargetList = std::vector<int64_t>;

/// Picks the buildings that an attack hits. Results are appended to the caller's list.
class IAttackTargetSelector
{
public:
    virtual ~IAttackTargetSelector() = default;
    virtual void SetDirty() = 0;
    virtual bool SelectByCfgId(int cfgId, int n, TargetList& result) = 0;
    virtual bool Select(int n, TargetList& result) = 0;
    virtual bool SelectOutside(int n, TargetList& result) = 0;
    virtual Vector3 AllTargetsCenter() const = 0;
};

/// One kind of attack. An implementation serves every game of the process.
class IAttack
{
public:
    using OnHit = std::function<void(IAttackTarget&)>;

    virtual ~IAttack() = default;
    virtual void Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit) = 0;
    virtual void Stop() = 0;
};

/// Decides how much the storm deals when.
class IAttackGenerator
{
public:
    virtual ~IAttackGenerator() = default;
    virtual void Start(int64_t startTime) = 0;
    virtual void GenerateAttack(const AttackSystem& owner, std::vector<AttackData>& result) = 0;
};

} // namespace Q7::ScriptGame::StormGame
