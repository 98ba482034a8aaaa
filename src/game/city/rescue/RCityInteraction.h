#pragma once

#include "game/city/entity/RCityEntity.h"
#include "game/kit/utils/CustomFollow.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptGame {
class UILocatorComponent;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::City {

/// The render half of a treasure or a small pile: placed once with a random tilt, with a bubble that follows the
/// interaction: an icon to tap while no worker is sent, nothing while one walks, a progress bar while it works.
/// Main thread.
class RCityInteraction : public RCityEntity
{
public:
    std::string ClassName() const override { return "RCityInteraction"; }
    /// The `CityUnitBox` row's icon; 0 without a row.
    int32_t DisplayKey() const override;
    /// How far above the model the bubble stands.
    virtual float BubbleOffsetY() const { return 1; }

    void OnEntityInfoChanged() override;
    void OnDestroy() override;
    /// Only the first call places the model; later ones, drags too, leave it.
    void RefreshPosition(std::optional<Vector3> position = std::nullopt) override;

    void RefreshBubble();
    void OnBubbleClick();
    void PlayAudio(const std::string& audioEvent);
    int64_t BubbleId() const;

protected:
    void OnUnload() override;
    virtual void OnInteractionDestroy();
    void CloseBubble();

    bool m_AkGoRegistered = false;
    /// An edge arrow of its own, ended with the interaction.
    Ref<UILocatorComponent> m_Locator;
    bool m_PosInited = false;
};

} // namespace Q7::ScriptGame::City
