/*
 * Requests the research levels and, once the answer arrives, passes it to a newly shown research
 * window.
 */
#include "game/exploration/ExplorationTechMgr.h"

#include "game/exploration/UIExplorationTech.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "protocol/messages/exploration.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Exploration {

void ExplorationTechMgr::GotoExplorationTech()
{
    MsgProcessing::Wait(MessageMgr::Send(cspb::ExplorationResearchInfosReq(), false), this,
                        &ExplorationTechMgr::OnResearchInfos);
}

void ExplorationTechMgr::OnResearchInfos(const Ptr<cspb::ExplorationResearchInfosNtf>& ntf)
{
    const Ptr<UIExplorationTechData> data = New<UIExplorationTechData>();
    // The window gets the notification itself as its data, and nothing is kept here, so each
    // opening shows the levels of its own answer.
    data->ResearchNtf = ntf;
    QEL::UI::WndMgr::Show<UIExplorationTech>(data);
}

} // namespace Q7::ScriptGame::Exploration
