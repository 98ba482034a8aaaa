/*
 * Collects the city's state while the server streams it and passes it on in one go. Init
 * subscribes a field to each kind of message; the end message stops the subscriptions and runs
 * HandOver, whose outcome Complete and Failure then tell. DeInit drops the messages and ends the
 * managers, and another Init is needed before a new stream can be received.
 */
#include "boot/data/GameDataLayerModule.h"

#include "base/log/Log.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/rescue/CityInteractionMgr.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/guide/GuideModel.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/player.h"

#include <exception>

namespace Q7::ScriptGame {

using base::Ptr;
using QEL::MessageMgr;

namespace {

// The handler writes through a reference to the module's field, so it must be unregistered before
// the module goes away. A second message of the same kind replaces the first.
template <class Message>
void Keep(GameDataLayerModule* module, Ptr<Message>& field)
{
    MessageMgr::RegisterMsg(module, [&field](const Ptr<Message>& message) { field = message; });
}

} // namespace

void GameDataLayerModule::Init()
{
    m_Complete = false;
    m_Failure.reset();
    Keep(this, m_OnlineCitySceneNtf);
    Keep(this, m_OnlineGatherNtf);
    Keep(this, m_OnlineInteractionNtf);
    Keep(this, m_WorkerAssignedNtf);
    Keep(this, m_RationCenterInfoNtf);
    Keep(this, m_CookInfoNtf);
    Keep(this, m_GuideNtf);
    MessageMgr::RegisterMsg(this, &GameDataLayerModule::OnOnlineCitySceneFinishNtf);
}

// This runs even if the stream never ended, so the managers' DeInit must cope with no Init before
// it. Their order is the reverse of HandOver's.
void GameDataLayerModule::DeInit()
{
    Forget();
    Guide::GuideModel::I().DeInit();
    LRationCenterMgr::I().DeInit();
    LUnitAllotMgr::I().DeInit();
    CityCanteenMgr::I().DeInit();
    City::CityWorkerModel::I().DeInit();
    City::CityGatherMgr::I().DeInit();
    City::CityInteractionMgr::I().DeInit();
    m_Complete = false;
    m_Failure.reset();
}

void GameDataLayerModule::OnOnlineCitySceneFinishNtf(const cspb::PlayerOnlineEndNtf& /*ntf*/)
{
    // Unregistering first keeps a late message from changing the fields during or after the
    // hand-over, even when that fails.
    MessageMgr::UnregisterMsg(this);
    try {
        HandOver();
        m_Complete = true;
    } catch (const std::exception& error) {
        // A library's own text would reach the flow's message; the log keeps it with the exception.
        m_Failure = base::HasLibraryText(error) ? "the city's data could not be handed over" : error.what();
        throw;
    }
}

void GameDataLayerModule::Forget()
{
    MessageMgr::UnregisterMsg(this);
    m_OnlineCitySceneNtf = nullptr;
    m_OnlineGatherNtf = nullptr;
    m_OnlineInteractionNtf = nullptr;
    m_WorkerAssignedNtf = nullptr;
    m_RationCenterInfoNtf = nullptr;
    m_CookInfoNtf = nullptr;
    m_GuideNtf = nullptr;
}

void GameDataLayerModule::HandOver()
{
    // Checked before any manager is touched, since the scene is dereferenced below. The other
    // messages may be missing and are then passed on as null. A throw further down leaves the
    // earlier managers filled until DeInit.
    if (!m_OnlineCitySceneNtf) {
        throw std::runtime_error("the online state ended without the city scene");
    }
    City::CityInteractionMgr::I().Init(m_OnlineInteractionNtf);
    City::CityGatherMgr::I().Init(m_OnlineGatherNtf);
    City::CityWorkerModel::I().Init(m_OnlineCitySceneNtf->scheduleState, m_OnlineCitySceneNtf->workerSysInfo);
    City::CityEntityMgr::I().CreateEntities(m_OnlineCitySceneNtf->units, false);
    CityCanteenMgr::I().Init(m_OnlineCitySceneNtf->workerEatingInfo);
    LUnitAllotMgr::I().Init(m_WorkerAssignedNtf);
    LRationCenterMgr::I().Init(m_RationCenterInfoNtf ? m_RationCenterInfoNtf->info : nullptr, m_CookInfoNtf);
    Guide::GuideModel::I().Init(m_GuideNtf);
}

} // namespace Q7::ScriptGame
