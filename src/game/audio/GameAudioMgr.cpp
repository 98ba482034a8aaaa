/*
 * Registers the audio modules and unregisters them again. DeInit takes BgmAudioModule first, as
 * Init does, and then the other five in the reverse of their registration order; a module added to
 * Init needs its counterpart in DeInit.
 */
#include "game/audio/GameAudioMgr.h"

#include "game/audio/AmbAudioModule.h"
#include "game/audio/AnimAudioModule.h"
#include "game/audio/AudioSwitchModule.h"
#include "game/audio/BgmAudioModule.h"
#include "game/audio/CityAudioModule.h"

namespace Q7::ScriptGame::Audio {

void GameAudioMgr::Init()
{
    BgmAudioModule::I().Register(true);
    AudioSwitchModule::I().Register(true);
    AmbAudioModule::I().Register(true);
    CityAudioModule::I().Register(true);
    AnimAudioModule::I().Register(true);
    ChoiceAudioModule::I().Register(true);
}

void GameAudioMgr::DeInit()
{
    BgmAudioModule::I().UnRegister();
    ChoiceAudioModule::I().UnRegister();
    AnimAudioModule::I().UnRegister();
    CityAudioModule::I().UnRegister();
    AmbAudioModule::I().UnRegister();
    AudioSwitchModule::I().UnRegister();
}

} // namespace Q7::ScriptGame::Audio
