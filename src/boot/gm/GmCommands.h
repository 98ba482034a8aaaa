#pragma once

#include "base/containers/OrderedMap.h"
#include "boot/gm/GmButton.h"
#include "devtools/gm/GmDeclarations.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <map>
#include <string>
#include <vector>

namespace importerdef {
class Server;
}

namespace Q7::ScriptGame::Gm {

/// The client's own commands: accounts, servers, resources, buildings, guides, render quality, weather, UI and workers.
class GmDefine final : public base::Object
{
public:
    engine::Task<> RandomAccount();
    engine::Task<> SwithServer();
    void SwitchGateway();
    void BuildUpgrade();
    void RenderQualityModify();
    void TriggerGuides();
    static std::string RenderDefaultQuality();
    static std::string WorkerCmd();
    /// A line "id:state" for each worker, with the state's name: what the body does, and the job.
    static std::string ActionStates();
    static std::string JobStates();

    std::vector<Ptr<importerdef::Server>> m_Servers;
    std::map<int, std::string> m_ServerList;
    bool m_BuildUpgradeIsAdd = false;
    bool m_Once = false;
    bool m_QualitySet = false;
    /// The building list's buttons are added once a process.
    static inline bool m_IsBuildingSetup = false;

private:
    std::vector<GmDelegate> m_Added;
};

/// The buttons of the story choices that wait for the player.
class GmChoice final : public base::Object
{
public:
    void ShowAllChoice();

private:
    base::OrderedMap<std::string, GmDelegate> m_ChoiceList;
};

/// The status line: environment, server, player, gateway, map and quality.
class GmKeyInfo final : public base::Object
{
public:
    static std::string GetBasicInfo();
};

/// The global switches.
class GmToggle final : public base::Object
{
public:
    bool FTEEnable = false;
};

/// The exploration's commands.
class GmExploration final : public base::Object
{
public:
    /// The storm's cyclone on the exploration sea's HUD when the sea is open, else on the first city's HUD when that
    /// city is loaded; nowhere otherwise.
    static void ShowHudCyclone(int stormCfgId);
    static void HideHudCyclone();
};

/// Names the six classes for the GM panel, in their order. Once per process.
void RegisterGmCommands();

} // namespace Q7::ScriptGame::Gm
