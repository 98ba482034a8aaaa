#include "core/audio/SDKAudioMgr.h"

#include "core/audio/AudioConfig.h"
#include "core/audio/SoundEmitter.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"

namespace QEL {
namespace {

bool g_IsRunning = false;

} // namespace

void SDKAudioMgr::Init()
{
    if (const Ptr<AudioConfig> config = SingletonConfig<AudioConfig>::I()) {
        for (const Ptr<SoundBank>& bank : config->Banks) {
            Audio::LoadBank(bank);
        }
    }
    g_IsRunning = true;
}

void SDKAudioMgr::DeInit()
{
    g_IsRunning = false;
    Audio::Reset();
}

void SDKAudioMgr::PlayEvent(const std::string& eventName, const Ref<Node>& emitter, Action<> onEnd)
{
    if (PlayEnabled && g_IsRunning) {
        Audio::PostEvent(eventName, emitter, std::move(onEnd));
    }
}

Ref<Component> SDKAudioMgr::AddComponent(const Ref<Node>& node, ComponentKind kind)
{
    if (!g_IsRunning || !node || kind != ComponentKind::Emitter) {
        return nullptr;
    }
    return node->GetOrAddComponent<SoundEmitter>();
}

} // namespace QEL
