#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace XCfg {
struct Buff;
} // namespace XCfg

namespace cspb {
class Buff;
class BuffDeleteNtf;
class BuffNtf;
} // namespace cspb

namespace Q7::ScriptGame {

/// A sum of buffs: the absolute amounts, and the percentages as fractions.
struct BuffValue
{
    std::int64_t Abs = 0;
    float Pct = 0;
};

/// The buffs that the server granted to the player and to single workers, and the bonuses that buildings give their
/// workers. Main thread only.
///
///     const BuffValue speed = BuffMgr::I().GetBuffValue(XCfg::BuffProperty::I().ExplorationSpeedAdd());
class BuffMgr final : public SingletonModule<BuffMgr>
{
public:
    /// Sums start here rather than at 0.
    static constexpr float kPctStart = std::numeric_limits<float>::denorm_min();

    void Init() override;
    /// Also forgets every buff, so that the next account starts without them.
    void DeInit() override;

    BuffValue GetPlayerBuffValue(std::int32_t buffProp) const;
    /// Of every worker when `workers` is none.
    BuffValue GetWorkerBuffValue(std::int32_t buffProp, const std::vector<std::int64_t>* workers) const;
    BuffValue GetWorkerBuffValue(std::int32_t buffProp, std::int64_t workerId) const;
    BuffValue GetBuffValue(std::int32_t buffProp) const;
    BuffValue GetBuffValue(std::int32_t buffProp, const std::vector<std::int64_t>& filter) const;

    /// The per-worker bonus of the building's current level, 0 when it has none.
    std::int64_t GetBuildPropertyValueByCfg(std::int32_t buffId, std::int64_t buildId) const;
    /// The bonus in the worker's own designer row, 0 when it has none.
    std::int64_t GetWorkerBuffValueByCfg(std::int32_t buffId, std::int64_t workerId) const;
    /// The building's bonus for each listed worker plus the workers' own; a raw designer value.
    std::int64_t GetBuildingBuffValueById(std::int32_t buffId, const std::vector<std::int64_t>& workerId,
                                          std::int64_t buildId) const;

    /// The designer row of a buff, read once while the manager lives; empty when the table has none.
    Ptr<XCfg::Buff> BuffCfg(std::int32_t buffId) const;
    std::string GetBuffName(std::int32_t buffId) const;
    /// A raw designer value as "+5%" or "+30", by the buff's kind.
    std::string FormatBuffValue(std::int32_t buffId, float buffValue) const;

    const OrderedMap<std::int64_t, Ptr<cspb::Buff>>& PlayerBuffs() const { return m_PlayerBuff; }
    const OrderedMap<std::int64_t, Ptr<cspb::Buff>>& WorkerBuffs() const { return m_WorkerBuff; }

private:
    void OnBuffNtf(const cspb::BuffNtf& ntf);
    void OnBuffDeleteNtf(const cspb::BuffDeleteNtf& ntf);
    static BuffValue Sum(const OrderedMap<std::int64_t, Ptr<cspb::Buff>>& buffs, std::int32_t buffProp,
                         const std::vector<std::int64_t>* workers);

    OrderedMap<std::int64_t, Ptr<cspb::Buff>> m_PlayerBuff;
    OrderedMap<std::int64_t, Ptr<cspb::Buff>> m_WorkerBuff;
    // The HUD sums the buffs at each change of a worker, which comes at just the pace that would have the table
    // dropped and read again each time.
    mutable OrderedMap<std::int32_t, Ptr<XCfg::Buff>> m_BuffRows;
};

/// Adds and shows buff values. Main thread only.
namespace BuffUtils {

/// Turns a percent value, in ten-thousandths, into a fraction.
constexpr float Inv10000 = 0.0001F;

BuffValue AddBuffValue(const BuffValue& a, const BuffValue& b);
/// Adds a raw designer value by the kind of the buff; unchanged when the buff has no row.
BuffValue AddBuffValue(const BuffValue& value, std::int32_t buffCfgId, std::int64_t value1);
/// The worker's value of a property, shown by the kind of `buffId`.
std::string GetWorkerBuffFormatValue(std::int32_t buffId, std::int32_t buffProp, std::int64_t workerId);
/// "+12.34%" or "-5%" or "+30", by the kind of the buff.
std::string BuffValueString(const BuffValue& value, std::int32_t cfgId);
/// A share as a percent, to hundredths of a percent: 0.1234 is 12.34.
float Percent(float pct);

} // namespace BuffUtils
} // namespace Q7::ScriptGame
