/*
 * Maps each configured effect to the module that carries it out. Apply works through the list in
 * order, so a later effect meets the city as the earlier ones left it. ContentOf turns a row of
 * drops into assets, both for the reward effect here and for outside callers.
 */
#include "sandbox/city/rules/Effects.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/city/rules/Stories.h"

namespace sandbox::effects {
namespace {

void ApplyOne(City& city, const XCfg::PlayerEffectArg& effect)
{
    const auto& types = city.Set<XCfg::PlayerEffectType>();
    const int type = effect.EffectType;
    // What the id means depends on the type: an asset, a drop row, a buff kind, a schedule state
    // or a story, among others.
    const int id = static_cast<int>(effect.Id);
    if (type == types.AssetAdd() || type == types.AssetLost()) {
        // A loss is given as a negative amount: a value of 50 becomes -50. It does not go through
        // `Pay`, which could turn it down.
        city.Give({{effect.Id, type == types.AssetAdd() ? effect.Val : -effect.Val}});
    } else if (type == types.RewardAdd()) {
        city.Give(ContentOf(city, effect.Id));
    } else if (type == types.SatisfyInc() || type == types.SatisfyDec()) {
        // `morale::Change` counts dissatisfaction, so the signs look reversed: a gain of 10 in
        // satisfaction is passed as -10.
        morale::Change(city, type == types.SatisfyDec() ? effect.Val : -effect.Val);
    } else if (type == types.AddBuff()) {
        buffs::Grant(city, id, effect.Val, effect.Dur);
    } else if (type == types.WorkerAdd()) {
        jobs::Welcome(city, jobs::Recruit(city, id));
    } else if (type == types.WorkerSick()) {
        jobs::MakeSick(city, effect.Val, effect.Dur);
    } else if (type == types.WorkerHeal()) {
        jobs::Heal(city, effect.Val);
    } else if (type == types.WorkerStateChange()) {
        day::SkipTo(city, id);
    } else if (type == types.CreateStory()) {
        stories::Begin(city, id);
    } else {
        // An unknown type is logged and passed over, and the remaining effects of the list still
        // apply.
        LogError(Format("The sandbox has no rule for the effect type {0}", type));
    }
}

} // namespace

void Apply(City& city, const std::vector<XCfg::PlayerEffectArg>& effects)
{
    for (const XCfg::PlayerEffectArg& effect : effects) {
        ApplyOne(city, effect);
    }
}

std::vector<XCfg::AssetAdd> ContentOf(const City& city, int64_t drop)
{
    std::vector<XCfg::AssetAdd> content;
    // The row must exist, since its content is read without a test.
    for (const XCfg::DropItem& item : city.Rows<XCfg::DropAsset>().Get(drop)->Content) {
        content.push_back({item.Id, item.Num});
    }
    return content;
}

} // namespace sandbox::effects
