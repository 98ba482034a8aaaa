/*
 * Builds the city screen from panels and sorts them into screen bands. The constructor ties each
 * panel type to its node, `OnLoad` enters the panels in the band map, and `UpdateHudNodes` walks
 * that map to switch them on and off. `Update` drives the panels that need work each frame and
 * then reports to the world's widgets which parts of the screen are taken; `OnHidden` withdraws
 * that report.
 */
#include "game/hud/UIHud.h"

#include "core/scene/GameSceneMgr.h"
#include "game/hud/UIHudAlertContainer.h"
#include "game/hud/UIHudAlwaysOpenContainer.h"
#include "game/hud/UIHudAvatarContainer.h"
#include "game/hud/UIHudBottomContainer.h"
#include "game/hud/UIHudExplorationContainer.h"
#include "game/hud/UIHudPowerContainer.h"
#include "game/hud/UIHudQuestContainer.h"
#include "game/hud/UIHudRssContainer.h"
#include "game/hud/UIHudScheduleContainer.h"
#include "game/hud/UIHudStormComingContainer.h"
#include "game/hud/UIHudWorkerContainer.h"
#include "game/kit/widget/MenuClearance.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/storm/CycloneCtrl.h"

namespace Q7::ScriptGame {

using UI::ScreenArea;

namespace {

// The current scene must have exactly this name for the cyclone's warning to be created.
constexpr const char* kFirstCityScene = "Q7_City_01";

} // namespace

UIHud::UIHud()
{
    RegisterContainer<UIHudScheduleContainer>("windowRoot/Body/ScheduleNode");
    RegisterContainer<UIHudAvatarContainer>("windowRoot/Body/AvatarNode");
    RegisterContainer<UIHudExplorationContainer>("windowRoot/Body/ExplorationNode");
    // Registered like the others but left out of the band map in `OnLoad`, so no covered band
    // hides it.
    RegisterContainer<UIHudAlwaysOpenContainer>("windowRoot/Body/AlwaysOpenNode");
    RegisterContainer<UIHudWorkerContainer>("windowRoot/Body/WorkerNode");
    RegisterContainer<UIHudBottomContainer>("windowRoot/Body/BottomNode");
    RegisterContainer<UIHudQuestContainer>("windowRoot/Body/QuestNode");
    RegisterContainer<UIHudAlertContainer>("windowRoot/Body/AlertNode");
    RegisterContainer<UIHudPowerContainer>("windowRoot/Body/PowerNode");
    RegisterContainer<UIHudRssContainer>("windowRoot/Body/RssNode");
}

void UIHud::OnLoad()
{
    if (!V) {
        return;
    }
    // The list a panel stands in decides which covered band hides it, so a new panel that should
    // give way to windows must be entered in one of these.
    m_HudNodes[ScreenArea::Top] = {Container<UIHudAvatarContainer>(), Container<UIHudScheduleContainer>(),
                                   Container<UIHudExplorationContainer>(), Container<UIHudPowerContainer>(),
                                   Container<UIHudRssContainer>()};
    if (GameSceneMgr::I().CurrentScene() == kFirstCityScene) {
        // The warning sits under the same node as the alerts but is listed with the top band: a
        // window over the middle band hides the alerts and leaves the warning alone.
        m_StormComing = CreatContainer<UIHudStormComingContainer>("windowRoot/Body/AlertNode", true);
        if (m_StormComing) {
            // Starts hidden; `HudMgr::ShowHudStormCyclone`, or a change of the covered bands
            // during an active cyclone, switches it on.
            m_StormComing->SetEnable(false);
            m_HudNodes[ScreenArea::Top].push_back(m_StormComing);
        }
    }
    m_HudNodes[ScreenArea::Middle] = {Container<UIHudWorkerContainer>(), Container<UIHudAlertContainer>()};
    m_HudNodes[ScreenArea::Bottom] = {Container<UIHudQuestContainer>(), Container<UIHudBottomContainer>()};
    UpdateEnable = true;
}

void UIHud::UpdateHudNodes(ScreenArea area)
{
    // The top band's backdrop goes with its panels, or an empty dark strip would stay over the window.
    if (V) {
        V->TopBg->SetActive((area & ScreenArea::Top) == ScreenArea::None);
    }
    for (const auto& [band, panels] : m_HudNodes) {
        for (const Ptr<UIContainer>& panel : panels) {
            // The cyclone's warning shows only while the cyclone approaches.
            const bool wanted =
                (area & band) == ScreenArea::None && (panel != m_StormComing || Cyclone::CycloneCtrl::I().IsActive());
            // Panels already in the wanted state are skipped, so only a panel that really comes
            // back is refreshed. If the top band is covered first and the middle band after it,
            // the second call leaves the top panels as they are.
            if (!panel || panel->IsActive() == wanted) {
                continue;
            }
            panel->SetEnable(wanted);
            // Hidden, a panel dropped its listeners: unrefreshed, it would show what it showed when it was hidden until
            // its next event.
            if (wanted) {
                panel->OnContainerRefresh();
            }
        }
    }
}

Ptr<UIHudRssContainer> UIHud::RssContainer() const
{
    return ContainerData<UIHudRssContainer>().Ctrl.As<UIHudRssContainer>();
}

std::vector<Ptr<UIContainer>> UIHud::HudNodes(ScreenArea band) const
{
    const auto found = m_HudNodes.find(band);
    return found == m_HudNodes.end() ? std::vector<Ptr<UIContainer>>{} : found->second;
}

void UIHud::Update(float deltaTime)
{
    if (const Ptr<UIHudRssContainer> rss = RssContainer()) {
        rss->UpdatePlayerAssetByTime(deltaTime);
    }
    if (const Ptr<UIHudScheduleContainer> schedule =
            ContainerData<UIHudScheduleContainer>().Ctrl.As<UIHudScheduleContainer>()) {
        schedule->UpdateGameTime();
    }
    if (const Ptr<UIHudAlertContainer> alerts = ContainerData<UIHudAlertContainer>().Ctrl.As<UIHudAlertContainer>()) {
        alerts->Update();
    }
    // Unlike the panels above, the warning is updated only while it is active.
    if (m_StormComing && m_StormComing->IsActive()) {
        m_StormComing->Update();
    }
    KeepBubblesOutOfTheBands();
}

void UIHud::KeepBubblesOutOfTheBands()
{
    const Ptr<UnifyWidgetRoot>& widgets = UnifyWidgetMgr::I().Driver();
    if (!widgets || !V) {
        return;
    }
    std::vector<Rect> bands;
    for (const Ref<Node>& band : {Ref<Node>(V->TopBg), Ref<Node>(V->BottomNode), Ref<Node>(V->QuestNode)}) {
        // Only a band that is visible and has a screen rectangle counts. The list is built anew on
        // each update, so a band that was hidden gives its space back at the next one.
        if (band && band->ActiveInHierarchy()) {
            if (const std::optional<Rect> area = MenuClearance::ScreenRectOf(*band)) {
                bands.push_back(*area);
            }
        }
    }
    // The panels at the sides are mostly open water: only their buttons are kept clear.
    std::vector<Ref<Node>> sides;
    for (const Ptr<UIContainer>& panel :
         {ContainerData<UIHudExplorationContainer>().Ctrl, ContainerData<UIHudAlwaysOpenContainer>().Ctrl,
          ContainerData<UIHudWorkerContainer>().Ctrl, ContainerData<UIHudAlertContainer>().Ctrl,
          Ptr<UIContainer>(m_StormComing)}) {
        // The storm warning is null outside the first city, so the list can hold empty entries.
        if (panel) {
            sides.push_back(panel->Root());
        }
    }
    const std::vector<Rect>& buttons = m_SideButtons.Of(sides);
    bands.insert(bands.end(), buttons.begin(), buttons.end());
    widgets->SetCoveredAreas(std::move(bands));
}

void UIHud::OnHidden()
{
    // An empty list frees the whole screen for the bubbles; otherwise the last reported areas
    // would still be kept clear with the HUD gone.
    if (const Ptr<UnifyWidgetRoot>& widgets = UnifyWidgetMgr::I().Driver()) {
        widgets->SetCoveredAreas({});
    }
}

void UIHud::OnDestroyed()
{
    // Both members hold references to the panels. Once they are dropped, `UpdateHudNodes` finds
    // nothing to switch and `StormComing` returns null, which `HudMgr` checks for.
    m_HudNodes.clear();
    m_StormComing = nullptr;
}

} // namespace Q7::ScriptGame
