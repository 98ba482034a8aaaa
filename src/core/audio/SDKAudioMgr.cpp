#include "core/audio/SDKAudioMgr.h"

#include "engine/loop/FrameLoop.h"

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
    // The engine's shut-down ends the sound with everything else, so that a new run starts with none.
    [[maybe_unused]] static const bool hooked = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { g_IsRunning = false; });
        return true;
    }();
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

void SDKAudioMgr::PlayEvent(const std::string& eventName, const Ref<Node>& emitter, Action<> onEnd, uint32_t /*flags*/,
                            bool mustPlay)
{
    // The sound engine has no use for the middleware's flags: it plays every event as its bank describes it.
    if (PlayEnabled && g_IsRunning) {
        Audio::PostEvent(eventName, emitter, std::move(onEnd), mustPlay);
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
