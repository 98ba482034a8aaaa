/*
 * Holds both registration lists in function-local statics, built on first use and reached through
 * accessors that first drop references to destroyed objects. Registration compares addresses, so
 * adding an object twice leaves one entry and removing an unlisted one changes nothing. The area
 * query copies matches from the ripple list into a separate shared array, so a result holds only
 * until the next query.
 */
#include "water/buoyancy/HV_WaterDynamicScripts.h"

#include "engine/scene/Node.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/dynamic/HV_InteractWithWater.h"

#include <algorithm>

namespace HVN {

using base::Ref;

namespace {

std::vector<base::Ref<HV_Buoyancy>>& BuoyancyScripts()
{
    static std::vector<base::Ref<HV_Buoyancy>> scripts = [] {
        std::vector<base::Ref<HV_Buoyancy>> list;
        list.reserve(HV_WaterDynamicScripts::DefaultBuoyancyCapacity);
        return list;
    }();
    // Even a plain getter call can shift or erase entries here, so don't call back into this class
    // for the same list while iterating over it.
    std::erase_if(scripts, [](const base::Ref<HV_Buoyancy>& script) { return !script; });
    return scripts;
}

std::vector<Ref<HV_InteractWithWater>>& InteractScripts()
{
    static std::vector<Ref<HV_InteractWithWater>> scripts = [] {
        std::vector<Ref<HV_InteractWithWater>> list;
        list.reserve(HV_WaterDynamicScripts::DefaultInteractWavesCapacity);
        return list;
    }();
    std::erase_if(scripts, [](const Ref<HV_InteractWithWater>& script) { return !script; });
    return scripts;
}

std::vector<Ref<HV_InteractWithWater>>& NearScripts()
{
    // Parentheses make this a vector of two empty references, not an empty one with reserved room:
    // the query below assigns by index and needs real elements.
    static std::vector<Ref<HV_InteractWithWater>> near(HV_WaterDynamicScripts::DefaultInteractWavesCapacity);
    return near;
}

} // namespace

void HV_WaterDynamicScripts::AddInteractScript(HV_InteractWithWater& script)
{
    auto& scripts = InteractScripts();
    if (std::ranges::none_of(scripts,
                             [&](const Ref<HV_InteractWithWater>& listed) { return listed.Get() == &script; })) {
        scripts.emplace_back(&script);
    }
}

void HV_WaterDynamicScripts::RemoveInteractScript(HV_InteractWithWater& script)
{
    std::erase_if(InteractScripts(), [&](const Ref<HV_InteractWithWater>& listed) { return listed.Get() == &script; });
}

const std::vector<Ref<HV_InteractWithWater>>& HV_WaterDynamicScripts::GetInteractScripts()
{
    return InteractScripts();
}

const std::vector<Ref<HV_InteractWithWater>>&
HV_WaterDynamicScripts::GetInteractScriptsInArea(base::Vector3 areaPos, float areaSize, int& endIdx)
{
    const auto& scripts = InteractScripts();
    auto& near = NearScripts();
    // Grows only, and to no less than the list's size, so every match has a slot even if all
    // objects are near: 3 scripts against 2 slots give 4.
    if (near.size() < scripts.size()) {
        near.resize(static_cast<std::size_t>(static_cast<double>(scripts.size()) * 1.5));
    }
    endIdx = 0;
    for (const Ref<HV_InteractWithWater>& script : scripts) {
        if (base::Vector3::Distance(script->GetNode()->Position(), areaPos) < areaSize) {
            near[static_cast<std::size_t>(endIdx++)] = script;
        }
    }
    return near;
}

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
