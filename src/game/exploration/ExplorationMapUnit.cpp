/*
 * Represents one explore point: the server's record, the position derived from it and the bubble
 * that stands for it on the map. The bubble is never edited in place; showing the point, a team's
 * change of state or a new team index closes it and has OpenBubble choose icons, style and height
 * afresh. A click opens the story when the point's team is in Storing, and otherwise the window
 * for the point's type. Release empties the object so that the map manager can pool it and give it
 * another record later.
 */
#include "game/exploration/ExplorationMapUnit.h"

#include "config/store/RowOrNone.h"
#include "config/tables/common.h"
#include "config/tables/exploration.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/singleton/SingletonConfig.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/UILoopExploration.h"
#include "game/exploration/UIOnceExploration.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Exploration {
namespace {

const ExplorationConfig& Config()
{
    return QEL::SingletonConfig<ExplorationConfig>::OrDefaults();
}

Ptr<XCfg::ExplorationUnit> UnitRow(int32_t id)
{
    return id >= 1 ? Cfg::RowOrNone<XCfg::ExplorationUnit>(id) : nullptr;
}

} // namespace

// Only the data changes here; an open bubble keeps its old look and place until OpenBubble runs
// again.
void ExplorationMapUnit::SetExplorationUnit(const Ptr<cspb::ExplorationUnit>& unit)
{
    m_ExplorationUnit = unit;
    m_UnitPos = ExplorationDef::ConvertCood(unit ? unit->coord : nullptr);
}

Ptr<XCfg::ExplorationUnit> ExplorationMapUnit::Row() const
{
    return m_ExplorationUnit ? UnitRow(m_ExplorationUnit->unitCfgID) : nullptr;
}

void ExplorationMapUnit::ShowExplorationUnit(bool /*isNewAdd*/)
{
    if (!m_ExplorationUnit) {
        return;
    }
    if (!m_IsShowBubble) {
        RegistEvents();
    }
    // The first showing opens without a jump, so the mark goes up after the bubble.
    OpenBubble(m_ExplorationUnit, Row());
    m_IsShowBubble = true;
}

void ExplorationMapUnit::RegistEvents()
{
    QEL::EventMgr::I().RegisterEvent<TEventExplorationTeamStateChange>(
        this, &ExplorationMapUnit::OnExplorationTeamStateChange);
}

void ExplorationMapUnit::OnExplorationTeamStateChange()
{
    // The change may concern any team, not just this point's own, and the bubble is rebuilt all
    // the same: its height depends on whether some team is stationed at this place.
    if (m_ExplorationUnit) {
        OpenBubble(m_ExplorationUnit, Row());
    }
}

void ExplorationMapUnit::UpdateUnitTeamIndex(int teamIndex)
{
    if (!m_ExplorationUnit) {
        return;
    }
    // This writes into the shared record itself, so whoever else holds that record sees the new
    // team too. The index is kept even when no bubble is up to be redrawn.
    m_ExplorationUnit->troopIndex = teamIndex;
    if (m_IsShowBubble) {
        OpenBubble(m_ExplorationUnit, Row());
    }
}

int32_t ExplorationMapUnit::GetExplorationUnitBubbleBg(int unitType, const Ptr<XCfg::ExplorationUnit>& row)
{
    const ExplorationConfig& config = Config();
    if (unitType == XCfg::ExplorationUnitType::I().HangUp()) {
        return config.ExplorationUnitHungUpBubble_DisplayKey;
    }
    const XCfg::CommonQuality& qualities = XCfg::CommonQuality::I();
    // The type was tested first, so a hang-up point gets its own background whatever its quality.
    // A missing row counts as Common, and a quality that none of the tests below names ends as
    // Legendary.
    if (!row || row->Quality == qualities.Common()) {
        return config.ExplorationUnitOnceBubble_Common_DisplayKey;
    }
    if (row->Quality == qualities.Uncommon()) {
        return config.ExplorationUnitOnceBubble_Uncommon_DisplayKey;
    }
    if (row->Quality == qualities.Rare()) {
        return config.ExplorationUnitOnceBubble_Rare_DisplayKey;
    }
    if (row->Quality == qualities.Epic()) {
        return config.ExplorationUnitOnceBubble_Epic_DisplayKey;
    }
    return config.ExplorationUnitOnceBubble_Legendary_DisplayKey;
}

void ExplorationMapUnit::OpenBubble(const Ptr<cspb::ExplorationUnit>& serverUnit, const Ptr<XCfg::ExplorationUnit>& row)
{
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    const ExplorationConfig& config = Config();
    ExplorationMapMgr& map = ExplorationMapMgr::I();
    int32_t icon = row ? row->Displaykey : 0;
    const int32_t background = GetExplorationUnitBubbleBg(serverUnit->unitType, row);
    // A team is looked up only for an index above 0 that is unlocked; in other cases it stays
    // none, and teamState below stays 0.
    const Ptr<cspb::ExplorationTroopInfo> team =
        serverUnit->troopIndex > 0 && ExplorationMgr::I().IsTeamUnlocked(serverUnit->troopIndex)
            ? ExplorationMgr::I().GetExplorationTeam(serverUnit->troopIndex)
            : nullptr;
    const bool isUnknown = map.IsUnknownUnit(serverUnit, row);
    int32_t teamState = 0;
    if (isUnknown) {
        const Ptr<XCfg::ExplorationUnit> unknown = UnitRow(config.ExplorationUnknowUnitCfgId);
        icon = unknown ? unknown->Displaykey : 0;
    } else if (team) {
        teamState = team->state;
        if (teamState == states.Storing()) {
            icon = config.ExplorationChoiceBubble_DisplayKey;
        }
    }
    D::I().Log("close {0}", m_bubbleWidget);
    UnifyWidgetMgr::I().Close(m_bubbleWidget);
    // The handle is cleared at once because one path below returns without opening a new bubble,
    // and a stale handle would then be closed again later.
    m_bubbleWidget = 0;
    const JumpAnim jump = m_IsShowBubble ? JumpAnim(Vector3Int(1, 0, 0)) : JumpAnim(Vector3Int(0, 0, 0));
    const Action<> click{this, &ExplorationMapUnit::OnMapClick};
    const auto raised = [&] {
        return m_UnitPos + Vector3::Up * static_cast<float>(config.ExplorationTeamBubbleStoringOffset_Y);
    };
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    // The order of the branches matters. Unknown comes first, so that it hides the type; Storing
    // comes before the hang-up test, so that a hang-up point with a discovery gets the text bubble
    // for it and not its ordinary one.
    if (isUnknown) {
        const Ptr<UnifyMultipleIconBubble::Para> para = New<UnifyMultipleIconBubble::Para>();
        para->Icons = {background, icon};
        para->ClickAction = click;
        m_bubbleWidget = widgets.Open<UnifyMultipleIconBubble>(m_UnitPos, std::string(WidgetRgsConf::StyleUnknown),
                                                               para, WidgetCategory::Exploration, jump);
    } else if (teamState == states.Storing()) {
        const Ptr<UnifyMultipleIconTextBubble::Para> para = New<UnifyMultipleIconTextBubble::Para>();
        para->Icons = {background, icon};
        para->ClickAction = click;
        para->Text = ExplorationMapMgr::GetTeamTxt(teamState);
        const std::string_view style =
            IsHangUpUnit() ? WidgetRgsConf::StyleHungUpNewDiscovery : WidgetRgsConf::StyleExplorationNewDiscovery;
        m_bubbleWidget = widgets.Open<UnifyMultipleIconTextBubble>(raised(), std::string(style), para,
                                                                   WidgetCategory::Exploration, jump);
    } else if (IsHangUpUnit()) {
        // While its team is on the way or hanging up there, the point has no bubble of its own.
        // The old one is closed already, and a later change of state comes through here again and
        // can open a new one.
        if (teamState == states.Goto() || teamState == states.Hangup()) {
            m_IsShowBubble = false;
            return;
        }
        const Ptr<UnifyMultipleIconTextBubble::Para> para = New<UnifyMultipleIconTextBubble::Para>();
        para->Icons = {background, icon};
        para->ClickAction = click;
        // The bubble is lifted by the configured offset when a team is stationed at the point:
        // with an offset of 2, a point at height 0 gets its bubble at height 2.
        const Vector3 position = map.IsAnyTeamStationHangUpUnit(serverUnit) ? raised() : m_UnitPos;
        m_bubbleWidget = widgets.Open<UnifyMultipleIconTextBubble>(
            position, std::string(WidgetRgsConf::StyleHungUpPoint), para, WidgetCategory::Exploration, jump);
    } else {
        const Ptr<UnifyMultipleIconBubble::Para> para = New<UnifyMultipleIconBubble::Para>();
        para->Icons = {background, icon};
        para->ClickAction = click;
        m_bubbleWidget = widgets.Open<UnifyMultipleIconBubble>(m_UnitPos, "", para, WidgetCategory::Exploration, jump);
    }
}

void ExplorationMapUnit::OnMapClick()
{
    if (!m_ExplorationUnit) {
        return;
    }
    const int team = m_ExplorationUnit->troopIndex;
    // The state is read at the moment of the click, not taken from when the bubble was built.
    // Storing goes before the type, so the story opens for every type of point.
    if (team > 0 && ExplorationMgr::I().IsTeamUnlocked(team) &&
        ExplorationMgr::I().GetExplorationTeam(team)->state == XCfg::ExplorationTroopState::I().Storing()) {
        // The story's switch means the opposite of auto station, so the value is inverted on the
        // way in and again on the way out: with auto station on it is passed as false, and a
        // switch turned on requests false.
        Choice::ChoiceMgr::I().OpenStory(
            m_ExplorationUnit->storyID, nullptr, team, !ExplorationMgr::I().IsOpenAutoStation(),
            Action<bool>(this, [](bool isOn) { ExplorationMapMgr::I().RequestChangeExplorationAutoState(!isOn); }),
            "LC_EXPLORE_explore_automatic_return");
        return;
    }
    const XCfg::ExplorationUnitType& types = XCfg::ExplorationUnitType::I();
    // Once and Plot points share one window. A type that is neither of these nor HangUp opens
    // nothing.
    if (m_ExplorationUnit->unitType == types.Once() || m_ExplorationUnit->unitType == types.Plot()) {
        const Ptr<UIOnceExplorationData> data = New<UIOnceExplorationData>();
        data->unit = m_ExplorationUnit;
        QEL::UI::WndMgr::Show<UIOnceExploration>(data);
    } else if (m_ExplorationUnit->unitType == types.HangUp()) {
        const Ptr<UILoopExplorationData> data = New<UILoopExplorationData>();
        data->unit = m_ExplorationUnit;
        QEL::UI::WndMgr::Show<UILoopExploration>(data);
    }
}

void ExplorationMapUnit::Release()
{
    // Unregistering goes first, so that no team event can open a bubble again on a point that is
    // being emptied.
    QEL::EventMgr::I().UnregisterEvent(this);
    // A pooled object has to start unmarked: if this stayed true, its next showing would skip the
    // registration and the point would no longer follow the teams' states.
    m_IsShowBubble = false;
    UnifyWidgetMgr::I().Close(m_bubbleWidget, true);
    m_bubbleWidget = 0;
    m_ExplorationUnit = nullptr;
    m_UnitPos = Vector3::Zero;
}

bool ExplorationMapUnit::IsHangUpUnit() const
{
    return m_ExplorationUnit && m_ExplorationUnit->unitType == XCfg::ExplorationUnitType::I().HangUp();
}

// Without a record this and the id getters below give 0, which the callers read as no team or no
// position.
int ExplorationMapUnit::CurrTeamIndex() const
{
    return m_ExplorationUnit ? m_ExplorationUnit->troopIndex : 0;
}

Ptr<cspb::Coord> ExplorationMapUnit::Coord() const
{
    return m_ExplorationUnit ? m_ExplorationUnit->coord : nullptr;
}

int32_t ExplorationMapUnit::ExlorationUnitCfgID() const
{
    return m_ExplorationUnit ? m_ExplorationUnit->unitCfgID : 0;
}

int64_t ExplorationMapUnit::UnitID() const
{
    return m_ExplorationUnit ? m_ExplorationUnit->unitID : 0;
}

int32_t ExplorationMapUnit::PosCfgId() const
{
    return m_ExplorationUnit ? m_ExplorationUnit->posCfgID : 0;
}

} // namespace Q7::ScriptGame::Exploration
