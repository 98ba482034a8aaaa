#include "water/buoyancy/HV_WaterDynamicScripts.h"

#include "water/buoyancy/HV_Buoyancy.h"

#include <algorithm>

namespace HVN {

namespace {

std::vector<base::Ref<HV_Buoyancy>>& BuoyancyScripts()
{
    static std::vector<base::Ref<HV_Buoyancy>> scripts = [] {
        std::vector<base::Ref<HV_Buoyancy>> list;
        list.reserve(HV_WaterDynamicScripts::DefaultBuoyancyCapacity);
        return list;
    }();
    std::erase_if(scripts, [](const base::Ref<HV_Buoyancy>& script) { return !script; });
    return scripts;
}

} // namespace

void HV_WaterDynamicScripts::AddBuoyancyScript(HV_Buoyancy& script)
{
    auto& scripts = BuoyancyScripts();
    if (std::ranges::none_of(scripts, [&](const base::Ref<HV_Buoyancy>& listed) { return listed.Get() == &script; })) {
        scripts.emplace_back(&script);
    }
}

void HV_WaterDynamicScripts::RemoveBuoyancyScript(HV_Buoyancy& script)
{
    std::erase_if(BuoyancyScripts(), [&](const base::Ref<HV_Buoyancy>& listed) { return listed.Get() == &script; });
}

const std::vector<base::Ref<HV_Buoyancy>>& HV_WaterDynamicScripts::GetBuoyancyScripts()
{
    return BuoyancyScripts();
}

} // namespace HVN
