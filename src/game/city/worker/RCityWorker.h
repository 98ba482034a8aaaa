#pragma once

#include "game/city/entity/RCityEntity.h"

namespace Q7::ScriptGame::Worker {
class WorkerRController;
class WorkerRender;
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::City {

/// A worker's render entity. It hands the loaded model to the worker's render and controller, which place and move
/// it. Main thread.
class RCityWorker final : public RCityEntity
{
public:
    /// The model of the worker's image.
    int32_t DisplayKey() const override;
    std::string ClassName() const override { return "RCityWorker"; }
    /// The worker render and controller place the worker.
    void RefreshPosition(std::optional<Vector3> /*position*/ = std::nullopt) override {}
    /// Switches the worker controller, for a timeline that takes the worker over.
    void SetActive(bool active);

    void OnLoad() override;
    void OnDestroy() override;

    Ptr<Worker::WorkerRController> m_WorkerController;
    Ptr<Worker::WorkerRender> WorkerRender;

protected:
    void OnUnload() override { OnDestroy(); }
};

} // namespace Q7::ScriptGame::City
