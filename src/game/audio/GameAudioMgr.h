#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::Audio {

/// The game module of the sounds: it registers the six audio modules, which turn game events into calls of
/// `GameAudio`. Main thread only.
class GameAudioMgr final : public SingletonActivableModule<GameAudioMgr>
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
};

} // namespace Q7::ScriptGame::Audio
