/*
 * Drives the bottom bar: the build and scene buttons, their red points and a short excerpt of the
 * workers' comments. `OnLoad` connects the clicks and takes the red point units from the view, and
 * `OnRefresh` gives those units their paths. The comment text is not patched but rebuilt as a
 * whole, at each refresh and each message board event.
 */
#include "game/hud/UIHudBottomContainer.h"

#include "base/text/Format.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityTypes.h"
#include "game/city/scene/CityMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/MsgBoardTypes.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

void UIHudBottomContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    // `OnRefresh` and `OnShown` use both units without a null check, so they rely on this having
    // run.
    m_BuildRedPointUnit = V->BuildRedPoint;
    m_ExplorationRedPointUnit = V->ExplorationRedPoint;
    V->OnWorkerCommentClick = {this, [] { OnWorkerCommentClick(); }};
    V->OnBuildBtnClick = {this, &UIHudBottomContainer::OnBuildBtnClick};
    V->OnSceneBtnClick = {this, [] { OnSceneBtnClick(); }};
}

void UIHudBottomContainer::OnDestroyed()
{
    if (V) {
        V->OnBuildBtnClick = {};
        V->OnSceneBtnClick = {};
    }
    m_BuildRedPointUnit = nullptr;
    m_ExplorationRedPointUnit = nullptr;
}

void UIHudBottomContainer::OnSceneBtnClick()
{
    // `City2Exploration` is a callable that may be unset; until it is set the button does nothing.
    if (Exploration::ExplorationMgr::City2Exploration) {
        Exploration::ExplorationMgr::City2Exploration(0);
    }
}

void UIHudBottomContainer::OnBuildBtnClick()
{
    // The building list does not open while a building is being placed.
    if (City::CityMgr::I().PlayState() != City::CityPlayState::Placing) {
        WndMgr::Show<UICreateBuilding>();
    }
}

void UIHudBottomContainer::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<MsgBoard::TEventMsgBoardRefresh>(this, &UIHudBottomContainer::UpdateWorkerComment);
}

void UIHudBottomContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    m_BuildRedPointUnit->SetRedPointPath("Root/Building", RedPointType::NUMBER);
    m_ExplorationRedPointUnit->SetRedPointPath("Root/Exploration", RedPointType::RED);
    UpdateWorkerComment();
}

void UIHudBottomContainer::UpdateWorkerComment()
{
    const Ptr<MsgBoard::WorkCommentMsgData>& comments = MsgBoard::MsgBoardMgr::I().workCommentMsgData;
    std::string text;
    if (comments) {
        const std::vector<MsgBoard::CommentMsgContentInfo>& list = comments->WorkerCommentMsgList;
        // The limit counts entries of the list, not lines shown. With a limit of 3 and no name row
        // for the second entry, two lines appear and the fourth entry does not move up.
        for (std::size_t index = 0; index < list.size() && index < ShownComments; ++index) {
            const MsgBoard::CommentMsgContentInfo& entry = list[index];
            const Ptr<XCfg::WorkerName> name = ConfigUtil::GetWorkerNameRow(entry.workerInfo.WorkerNameCfgId);
            const Ptr<XCfg::WorkerComment> saying = ConfigUtil::GetWorkerCommentRow(entry.CommentCfgId);
            if (!name || !saying) {
                continue;
            }
            text += Format(NameColor, I18nUtils::ToLocalization(name->Lc_name, name));
            // U+FF1A is the full-width colon, here between the name and the comment.
            text += "\uFF1A";
            text += Format(ContentColor, I18nUtils::ToLocalization(saying->Content, saying));
            text += "\n";
        }
    }
    V->ChatContent->SetText(text);
    // Testing the finished text covers all the empty cases at once: no data, an empty list, or
    // entries that were all skipped. The background then disappears with the text.
    V->ChatBg->SetActive(!text.empty());
}

void UIHudBottomContainer::OnWorkerCommentClick()
{
    MsgBoard::MsgBoardMgr::I().ShowWorkerCommentPage();
}

void UIHudBottomContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    // Only the red points are brought up to date here; the comments change through `OnRefresh` and
    // the message board event.
    m_BuildRedPointUnit->Refresh();
    m_ExplorationRedPointUnit->Refresh();
}

} // namespace Q7::ScriptGame
