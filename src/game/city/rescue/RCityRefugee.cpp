/*
 * Gives each refugee of a boat a node on its model and has the manager create and delete their
 * workers. Loading places the boat, pairs refugees with nodes and then creates the workers, who
 * look up their node by their own id. The refugee list comes from the unit's record at both ends
 * of the boat's life.
 */
#include "game/city/rescue/RCityRefugee.h"

#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/rescue/CityInteractionMgr.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

int32_t RCityRefugee::DisplayKey() const
{
    XCfg::CityUnitRefugee::Container& table = XCfg::CityUnitRefugee::I();
    const int32_t cfgId = L ? L->CfgID() : 0;
    return table.Contains(cfgId) ? table.Get(cfgId)->Displaykey : 0;
}

void RCityRefugee::OnLoad()
{
    RefreshPosition();
    // Must precede the creation below, so that a worker asking for its node already finds the
    // pairing.
    InitWorkerAnimNodes();
    const Ptr<cspb::CityUnitInfo> record = UnitInfo();
    if (record && record->property && record->property->refugee) {
        CityInteractionMgr::I().CreateRefugeeWorkers(record->unitID, *record->property->refugee);
    }
}

void RCityRefugee::InitWorkerAnimNodes()
{
    m_AnimNodes.clear();
    const bool floating = L && L->UnitType() == XCfg::CityUnitType::I().WorkerRefugee();
    // Set before the early return, so a boat without node config or refugee data still has an
    // answer for GetWorkerAnimNode.
    m_DefaultAnimNode = {.Node = Actor ? Actor->ActorNode() : nullptr, .AnimName = floating ? "float" : "falldown"};
    const Ref<Node> model = SceneObject();
    const Ref<AnimNodeConfig> config = model ? model->GetComponentInChildren<AnimNodeConfig>(true) : nullptr;
    const Ptr<cspb::CityUnitInfo> record = UnitInfo();
    if (!config || !record || !record->property || !record->property->refugee) {
        return;
    }
    const auto& refugees = record->property->refugee->refugees;
    // Paired by index up to the shorter list: with three refugees and two nodes, the third gets no
    // entry and falls back to the default.
    for (std::size_t i = 0; i < refugees.size() && i < config->Nodes.size(); ++i) {
        m_AnimNodes.insert_or_assign(refugees[i]->workerUnitID, config->Nodes[i]);
    }
}

const AnimNodeConfig::AnimNode& RCityRefugee::GetWorkerAnimNode(int64_t workerId) const
{
    const auto found = m_AnimNodes.find(workerId);
    return found == m_AnimNodes.end() ? m_DefaultAnimNode : found->second;
}

void RCityRefugee::OnInteractionDestroy()
{
    const Ptr<cspb::CityUnitInfo> record = UnitInfo();
    if (record && record->property && record->property->refugee) {
        // The workers are separate entities, so the boat's own teardown would leave them standing.
        CityInteractionMgr::I().DestroyRefugeeWorkers(*record->property->refugee);
    }
    RCityInteraction::OnInteractionDestroy();
}

} // namespace Q7::ScriptGame::City
