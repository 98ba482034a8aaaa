#pragma once

#include "actors/acts/Act.h"

#include <string>

namespace Q7::ScriptCore {

class QELActor;

/// Posts an audio event, on an actor's node for a 3D sound, else globally.
class ActSound : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    bool Update(const TimeDeltaInfo& info) override;

private:
    std::string m_SoundEvent;
    Ref<QELActor> m_Actor;
    bool m_Is3DSound = false;
};

} // namespace Q7::ScriptCore
