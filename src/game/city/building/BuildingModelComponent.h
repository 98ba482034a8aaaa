#pragma once

#include "engine/tasks/Task.h"
#include "game/city/entity/CityEntityComponent.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Renderer;
} // namespace engine

namespace Q7::ScriptGame::City {

/// Turns a building's state into its model while it is built, upgraded or repaired: the construction stages in place
/// of the model, the fence beside it, the model back or the next level's, and the finish effect. A stage or fence
/// that arrives when it is no longer wanted is destroyed. Main thread only.
class BuildingModelComponent : public CityEntityComponent
{
public:
    static constexpr int32_t WorkerReadyBuildEffectDisplayKey = 1511000100;
    static constexpr int32_t BuildCompleteEffectDisplayKey = 1511000098;
    static constexpr float EffectAliveSeconds = 5.0F;

    void OnLoad() override;
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override;
    void OnDestroy() override;
    void OnUnload() override;

    void RefreshModel(CityEntityState curr, CityEntityState prev);
    /// Loads the stage in place of the model, unless it is the one shown or on its way.
    void ChangeBuildDisplayModel(const std::string& path);
    void AttachUpgradeFence();
    /// Drops stage and fence, and shows the model again, or the new level's one.
    void RestoreNormalDisplayModel();

    const Ref<engine::Node>& BuildDisplayModel() const { return m_BuildDisplayModel; }
    const std::string& BuildModelPath() const { return m_BuildModelPath; }
    const Ref<engine::Node>& FenceModel() const { return m_FenceModel; }
    int32_t NormalDisplayKey() const { return m_NormalDisplayKey; }

private:
    Task<> LoadStage(std::string path);
    Task<> LoadFence(std::string path);
    /// The finish, or the building being gone, leaves no place for what a load brings.
    bool IsClosed() const;
    void PlayEffect(int32_t displayKey) const;
    void ShowNormalModel(bool show);
    static void DropModel(Ref<engine::Node>& model);

    bool m_BuildOrUpgradeFinish = false;
    bool m_IsGone = false;
    Ref<engine::Node> m_BuildDisplayModel;
    std::string m_BuildModelPath;
    Ref<engine::Node> m_FenceModel;
    std::vector<Ref<engine::Renderer>> m_Renderers;
    int32_t m_NormalDisplayKey = 0;
};

} // namespace Q7::ScriptGame::City
