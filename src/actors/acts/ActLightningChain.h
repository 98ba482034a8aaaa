/*
 * Declares an act that owns one loaded lightning object between Start and OnEnd.
 */
#pragma once

#include "actors/acts/Act.h"

#include <string>

namespace QEL::Map {
class LightningChain;
}

namespace Q7::ScriptCore {

class QELActor;

/// Draws a jagged lightning line between two actors for a while.
class ActLightningChain : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

private:
    std::string m_AssetPath;
    float m_Detail = 1;
    float m_Displacement = 15;
    float m_LiveTime = 1;
    std::string m_StartBoneName;
    std::string m_TargetBoneName;
    Vector3 m_StartOffset;
    Vector3 m_TargetOffset;
    Ref<QELActor> m_StartActor;
    Ref<QELActor> m_TargetActor;
    float m_ElapsedTime = 0;
    // Filled by Start and unloaded by OnEnd; null means there is nothing to unload.
    Ref<Node> m_ChainObject;
    // Found inside m_ChainObject, so it must not be used after that object is unloaded.
    Ref<QEL::Map::LightningChain> m_LightningChain;
};

} // namespace Q7::ScriptCore
