#pragma once

#include "game/city/rescue/RCityInteraction.h"

#include <cstdint>
#include <map>

namespace Q7::ScriptGame::City {

/// A refugee boat: the refugees' own workers stand on the nodes of its model and ask for help until it goes.
class RCityRefugee final : public RCityInteraction
{
public:
    std::string ClassName() const override { return "RCityRefugee"; }
    /// The `CityUnitRefugee` row's icon; 0 without a row.
    int32_t DisplayKey() const override;
    float BubbleOffsetY() const override { return 2.1f; }

    void OnLoad() override;
    /// The refugee's node, else the boat's own.
    const AnimNodeConfig::AnimNode& GetWorkerAnimNode(int64_t workerId) const;
    void InitWorkerAnimNodes();

protected:
    void OnInteractionDestroy() override;

private:
    std::map<int64_t, AnimNodeConfig::AnimNode> m_AnimNodes;
    AnimNodeConfig::AnimNode m_DefaultAnimNode;
};

} // namespace Q7::ScriptGame::City
