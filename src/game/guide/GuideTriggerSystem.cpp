/*
 * Keeps a shrinking list of forced guide ids, filled once from the Direction table, and asks the
 * model to start them on each pass. The constructor runs a first pass, then event subscriptions
 * repeat it until DeInit empties the list and unregisters. An id leaves the list once the model's
 * start list holds it.
 */
#include "game/guide/GuideTriggerSystem.h"

#include "config/tables/guide.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/guide/GuideModel.h"
#include "game/management/CityCanteenMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Guide {

using QEL::EventMgr;

GuideTriggerSystem::GuideTriggerSystem()
{
    for (const Ptr<XCfg::Direction>& row : XCfg::Direction::I().All()) {
        if (row->IsForced) {
            m_GuideIdList.push_back(row->Id);
        }
    }
    Trigger();
    EventMgr& events = EventMgr::I();
    events.RegisterEvent<Worker::TEventWorkerCreated>(this, &GuideTriggerSystem::Trigger);
    events.RegisterEvent<City::Event::TEventLCityEntityDelete>(this, &GuideTriggerSystem::Trigger);
    events.RegisterEvent<TEventOnCanteenLeftFoodEmpty>(this, &GuideTriggerSystem::Trigger);
    events.RegisterEvent(this, [this](const TEventOnGuideDataChange& event) {
        // Other data changes are ignored; just an ended guide starts a pass.
        if (event.IsEnd) {
            Trigger();
        }
    });
}

void GuideTriggerSystem::DeInit()
{
    m_GuideIdList.clear();
    EventMgr::I().UnregisterEvent(this);
}

void GuideTriggerSystem::Trigger()
{
    if (m_GuideIdList.empty()) {
        return;
    }
    // Triggering can end a weak guide, whose end runs a pass of its own inside this one: walk a copy.
    const std::vector<int32_t> candidates = m_GuideIdList;
    GuideModel& model = GuideModel::I();
    for (const int32_t id : candidates) {
        model.RequestTriggerGuide(id);
    }
    // Prunes by the model's start list, not by request: with 3, 5, 7 listed and 5 started, 3 and 7
    // stay for the next pass.
    std::erase_if(m_GuideIdList, [&model](int32_t id) { return std::ranges::count(model.GetStartList(), id) > 0; });
}

} // namespace Q7::ScriptGame::Guide
