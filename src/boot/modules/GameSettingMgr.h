#pragma once

#include "core/module/IModule.h"
#include "core/singleton/Singleton.h"

namespace Q7::ScriptGame {

/// The place of the game's settings among the modules. It keeps nothing yet.
class GameSettingMgr final : public QEL::Singleton<GameSettingMgr>, public QEL::IModule
{
public:
    void Init() override {}
    void DeInit() override {}
};

} // namespace Q7::ScriptGame
