/*
 * Splits a set's enabled acts by trigger into static-time, dynamic-time and event groups, ordering
 * the time groups and leaving the authored list untouched so that the groups can be dropped and
 * built again.
 */
#include "actors/acts/ActSetData.h"

#include <algorithm>

namespace Q7::ScriptCore {
namespace {

// Dereferences the entries, so the list must hold no null; acts that compare equal may come out in
// either order.
void SortByCompare(std::vector<Ptr<ActData>>& acts)
{
    std::sort(acts.begin(), acts.end(),
              [](const Ptr<ActData>& left, const Ptr<ActData>& right) { return ActData::Compare(*left, *right) < 0; });
}

} // namespace

void ActSetData::Initialize()
{
    // Clearing first keeps a second call from adding the same acts twice.
    staticTimeTriggerActs.clear();
    dynamicTimeTriggerActs.clear();
    eventTriggerActs.clear();
    for (const Ptr<ActData>& data : actDataList) {
        if (!data || !data->enable) {
            continue;
        }
        switch (data->trigger.triggerType) {
        case ActTriggerType::StaticTime:
            staticTimeTriggerActs.push_back(data);
            break;
        case ActTriggerType::DynamicTime:
            dynamicTimeTriggerActs[data->trigger.dynamicTimeName].push_back(data);
            break;
        case ActTriggerType::Event:
            eventTriggerActs[data->trigger.eventType].push_back(data);
            break;
        }
    }
    SortByCompare(staticTimeTriggerActs);
    for (auto& [name, group] : dynamicTimeTriggerActs) {
        SortByCompare(group);
    }
}

void ActSetData::Dispose()
{
    staticTimeTriggerActs.clear();
    dynamicTimeTriggerActs.clear();
    eventTriggerActs.clear();
}

} // namespace Q7::ScriptCore
