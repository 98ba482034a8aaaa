#include "game/city/worker/RCityWorker.h"

#include "config/tables/workers.h"
#include "game/city/worker/LCityWorker.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

int32_t RCityWorker::DisplayKey() const
{
    const Ref<LCityWorker> worker = L.As<LCityWorker>();
    const Ptr<cspb::CityWorkerProp> prop = worker ? worker->WorkerProp() : nullptr;
    if (!prop) {
        return 0;
    }
    XCfg::WorkerImage::Container& images = XCfg::WorkerImage::I();
    return images.Contains(prop->imageCfgID) ? images.Get(prop->imageCfgID)->ModleDisplaykey : 0;
}

void RCityWorker::SetActive(bool /*active*/)
{
    // TODO(feature): the worker controller is switched on or off here.
}

void RCityWorker::OnLoad()
{
    // TODO(feature): the worker module makes the worker render from the model and the actor, then the controller from
    // the render and the unit id, and starts it. Until then the model stays where its node was made.
}

void RCityWorker::OnDestroy()
{
    // TODO(feature): the controller ends, then the render.
    m_WorkerController = nullptr;
    WorkerRender = nullptr;
}

} // namespace Q7::ScriptGame::City
