#pragma once

#include "game/city/entity/RCityEntity.h"

namespace Q7::ScriptGame::City {

class SharkCtrl;

/// A drifting building on screen: its bubble opens the fishing game, a shark circles it and a figure stands on it.
/// Main thread only.
class RCityDriftBuilding : public RCityEntity
{
public:
    static constexpr int32_t SharkDisplayKey = 1511000473;
    static constexpr int32_t HansDisplayKey = 1511000524;
    static constexpr const char* HansAnimState = "avoid";
    static const Vector3 BubbleOffset;
    static const Vector2 SharkMoveRadiusRange;

    std::string ClassName() const override { return "RCityDriftBuilding"; }
    /// The model of the unit's drifting-building record; 0 without one.
    int32_t DisplayKey() const override;
    void OnLoad() override;
    void OnDestroy() override;

    void InitShark();
    void InitHans();
    /// Plays the figure's pose again each time it shows.
    void OnHansEnable();
    void OnBubbleClick();

    const Ref<Node>& Hans() const { return m_Hans; }
    const Ref<Node>& Shark() const { return m_Shark; }

protected:
    void OnUnload() override;

private:
    void CloseBubble();

    Ref<Node> m_Hans;
    Ref<Node> m_Shark;
    Ref<SharkCtrl> m_SharkCtrl;
};

} // namespace Q7::ScriptGame::City
