/*
 * Resolves the sound event and the actor when the act is initialised, then plays the event once at
 * the start and has nothing left to do in later updates.
 */
#include "actors/acts/ActSound.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "core/audio/SDKAudioMgr.h"

namespace Q7::ScriptCore {

const ActKind* ActSoundData::GetActType() const
{
    return &ActKindOf<ActSound>("ActSound");
}

void ActSound::OnInit(ActSet&, const ActData& actData)
{
    m_SoundEvent.clear();
    m_Actor = nullptr;
    m_Is3DSound = false;
    const auto* data = dynamic_cast<const ActSoundData*>(&actData);
    if (!data) {
        return;
    }
    m_SoundEvent = data->soundEvent;
    m_Actor = ActorMgr::GetActor(Extensions::ActorId(data->playActorType, CommonInfo()));
    // Without an actor the sound plays globally, whatever the data asks for.
    m_Is3DSound = m_Actor && data->is3DSound;
}

bool ActSound::Start()
{
    // The actor can be present without a node, so the node is tested too; the emitter is added
    // before the event is posted on it.
    if (m_Is3DSound && m_Actor && m_Actor->m_ActorNode) {
        QEL::SDKAudioMgr::AddComponent(m_Actor->m_ActorNode, QEL::SDKAudioMgr::ComponentKind::Emitter);
        QEL::SDKAudioMgr::PlayEvent(m_SoundEvent, m_Actor->m_ActorNode);
    } else {
        QEL::SDKAudioMgr::PlayEvent(m_SoundEvent);
    }
    return true;
}

bool ActSound::Update(const TimeDeltaInfo&)
{
    return true;
}

} // namespace Q7::ScriptCore
