/*
 * Turns sound names into prefixed event names and hands them to SDKAudioMgr, which posts them only
 * while it is running and enabled. States, switches, parameters and the listener go straight to
 * the engine's Audio instead, past that gate.
 */
#include "core/audio/GameAudio.h"

#include "core/audio/SDKAudioMgr.h"
#include "core/log/D.h"
#include "engine/audio/Audio.h"

namespace QEL {

void GameAudio::Init()
{
    SDKAudioMgr::Init();
}

void GameAudio::DeInit()
{
    SDKAudioMgr::DeInit();
}

void GameAudio::PlayEvent(const std::string& name, const Ref<Node>& emitter, Action<> onEnd, uint32_t flags,
                          bool mustPlay)
{
    if (name.empty()) {
        return;
    }
    // A blocked sound is dropped, not queued, and its onEnd is not called.
    if (blockPlayAudioEvent) {
        D::I().Log("Caution: PlayEvent Blocked! {0}", name);
        return;
    }
    SDKAudioMgr::PlayEvent("Play_" + name, emitter, std::move(onEnd), flags, mustPlay);
}

void GameAudio::StopEvent(const std::string& name, const Ref<Node>& emitter)
{
    if (name.empty()) {
        D::I().Log("声音名称为空");
        return;
    }
    // A stop is itself an event, so "Stop_" is posted like a play. blockPlayAudioEvent does not
    // hold it back, so sounds can still be stopped while new ones are blocked.
    SDKAudioMgr::PlayEvent("Stop_" + name, emitter);
}

void GameAudio::SetState(const std::string& group, const std::string& value)
{
    Audio::SetState(group, value);
}

void GameAudio::SetSwitch(const std::string& group, const std::string& value, const Ref<Node>& emitter)
{
    Audio::SetSwitch(group, value, emitter);
}

void GameAudio::SetRTPCValue(const std::string& name, float value)
{
    Audio::SetParameter(name, value);
}

void GameAudio::RegisterGameObj(const Ref<Node>& emitter)
{
    // Adds a SoundEmitter unless the node has one; does nothing while the audio is not running or
    // for an empty node.
    SDKAudioMgr::AddComponent(emitter, SDKAudioMgr::ComponentKind::Emitter);
}

void GameAudio::UnRegisterGameObj(const Ref<Node>& emitter)
{
    if (emitter) {
        // The same call that SoundEmitter makes when it is destroyed.
        Audio::RemoveEmitter(emitter);
    }
}

void GameAudio::SwitchAkAudioListener(const Ref<Node>& listener)
{
    Audio::SetListener(listener);
}

} // namespace QEL
