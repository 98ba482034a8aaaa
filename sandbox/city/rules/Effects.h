#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// What decrees, story choices and guide steps do to the city.
namespace sandbox::effects {

void Apply(City& city, const std::vector<XCfg::PlayerEffectArg>& effects);
/// Everything that a row of `DropAsset` holds: the sandbox leaves nothing to chance.
std::vector<XCfg::AssetAdd> ContentOf(const City& city, int64_t drop);

} // namespace sandbox::effects
