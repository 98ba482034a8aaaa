/*
 * Picks a worker's model from its image config and, once that is loaded, makes the render and the
 * controller that drive it. The logic worker is reached through L and may be absent, so each use
 * tests for it. Unloading runs the same teardown as destruction.
 */
#include "game/city/worker/RCityWorker.h"

#include "actors/actor/QELActor.h"
#include "config/tables/workers.h"
#include "game/city/worker/LCityWorker.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/render/WorkerRController.h"
#include "game/workers/render/WorkerRender.h"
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

void RCityWorker::SetActive(bool active)
{
    // The position is set before the controller is switched on, so that the figure resumes where
    // the action model now is and not where it was left.
    if (active && WorkerRender) {
        const Ref<LCityWorker> worker = L.As<LCityWorker>();
        if (worker && worker->WorkerActionModel) {
            WorkerRender->SetPosition(worker->WorkerActionModel->Pos);
        }
    }
    if (m_WorkerController) {
        m_WorkerController->SetActive(active);
    }
}

void RCityWorker::OnLoad()
{
    if (!Actor || !Actor->m_ActorNode) {
        return;
    }
    const Ref<Node>& root = Actor->m_ActorNode;
    // The first child is taken as the figure; a root without children serves as the figure itself.
    const Ref<Node> figure = root->ChildCount() > 0 ? root->GetChild(0) : root;
    WorkerRender = New<Worker::WorkerRender>(figure, Actor);
    m_WorkerController = New<Worker::WorkerRController>(WorkerRender, ID());
    m_WorkerController->SetActive(true);
}

void RCityWorker::OnDestroy()
{
    // The controller was given the render, so it ends first. Emptying each member makes a second
    // teardown do nothing.
    if (const Ptr<Worker::WorkerRController> controller = std::exchange(m_WorkerController, nullptr)) {
        controller->DeInit();
    }
    if (const Ptr<Worker::WorkerRender> render = std::exchange(WorkerRender, nullptr)) {
        render->DeInit();
    }
}

} // namespace Q7::ScriptGame::City
