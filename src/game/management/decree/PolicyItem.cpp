/*
 * Shows one decree in a recycled list row. OnShow resets the row, SetPolicyInfo then fills it and
 * picks one state: locked, in effect, cooling down or ready to publish. OnUpdate counts the
 * remaining time down from the two end times that SetPolicyInfo took from LDecreeMgr, and OnRecyle
 * clears the row for its next decree. Times are server milliseconds.
 */
#include "game/management/decree/PolicyItem.h"

#include "config/tables/policies.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/DurationFormat.h"
#include "engine/scene/Node.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/decree/LDecreeMgr.h"
#include "game/management/decree/UIPolicyPublish.h"
#include "net/time/GameTime.h"
#include "ui/UIHelper.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

using RationCenter::LDecreeMgr;

void PolicyItem::OnLoad(const Ref<QELLoopListView>& list, const Ref<QELLoopListViewItem>& /*item*/)
{
    m_listView = list;
    V->OnButtonClick = {this, &PolicyItem::OpenPublish};
    // The callback is read at the moment of the tap, so this one hook serves whichever decree
    // SetPolicyInfo puts into the row later.
    V->OnSwitchClick = {this, [this] { m_OnMusicChange(); }};
}

// Zeroed times keep OnUpdate from counting down for the decree that the row showed before.
void PolicyItem::ClearState()
{
    m_OnMusicChange = {};
    m_PolicyId = 0;
    m_EndTime = 0;
    m_CoolTime = 0;
}

void PolicyItem::OnShow(const Ref<QELLoopListViewItem>& /*item*/)
{
    ClearState();
    V->GoStatus->SetActive(true);
    V->GoPublished->SetActive(true);
    V->GoLock->SetActive(true);
}

void PolicyItem::OnRecyle(const Ref<QELLoopListViewItem>& item)
{
    ClearState();
    // SetPolicyInfo greys a locked row but never lifts the grey, so it has to come off here before
    // the row is used for another decree.
    UIHelper::SetItemGrey(item->GetNode(), false);
}

void PolicyItem::SetBaseInfo(const Ptr<XCfg::Policy>& row)
{
    UIHelper::SetImage(V->Icon, ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Icon));
    V->Title->SetText(I18nUtils::ToLocalization(row->Name, row));
    std::string effects;
    for (const Cfg::I18n& line : row->EffectTxt) {
        effects += I18nUtils::ToLocalization(line, row);
    }
    V->Effect->SetText(effects);
}

void PolicyItem::ShowStatus(const std::string& key)
{
    const std::string text = LocalizationMgr::Get(key);
    V->PublishedText->SetText(text);
    // The same text goes to both labels; the status one gets a colon because the time left is
    // shown with it.
    V->StatusText->SetText(text + ":");
    V->GoButton->SetActive(false);
}

void PolicyItem::SetPolicyInfo(const Ptr<XCfg::Policy>& row, Action<> onMusicChange)
{
    if (!row) {
        return;
    }
    m_PolicyId = row->Id;
    SetBaseInfo(row);

    const Cfg::Condition* failed = nullptr;
    // A locked decree returns before its times are read. After OnShow they are still 0, so
    // OnUpdate leaves the row alone.
    if (!ConditionChecker::Check(&row->Condition, failed)) {
        V->GoLock->SetActive(true);
        V->GoStatus->SetActive(false);
        V->GoButton->SetActive(false);
        V->GoSwitch->SetActive(false);
        V->GoPublished->SetActive(false);
        V->GoCondition->SetActive(true);
        V->ConditionText->SetText(ConditionChecker::ConditionDesc(failed));
        UIHelper::SetItemGrey(V->Root, true);
        return;
    }

    const bool isMusic = LDecreeMgr::IsMusicPolicy(row->Id);
    // Other decrees get an empty action, and their switch is hidden below.
    m_OnMusicChange = isMusic ? std::move(onMusicChange) : Action<>();
    V->GoCondition->SetActive(false);
    V->GoLock->SetActive(false);
    V->GoSwitch->SetActive(isMusic);

    // The result can be ignored: for a decree the server sent nothing about, both times become 0
    // and the publish button is shown.
    LDecreeMgr::I().TryGetDecreeCd(m_PolicyId, m_CoolTime, m_EndTime);
    const std::int64_t now = GameTime::I().Time();
    // The effect is tested before the cooldown. With an effect end of 15000 and a cooldown end of
    // 40000, the row shows the first status at 10000, the second at 20000 and the button from
    // 40000 on.
    if (now < m_EndTime) {
        ShowStatus("LC_MENU_policy_status_01");
    } else if (now < m_CoolTime) {
        ShowStatus("LC_MENU_policy_status_02");
    } else {
        V->GoButton->SetActive(true);
        V->GoStatus->SetActive(false);
        V->GoPublished->SetActive(false);
    }
}

void PolicyItem::OnUpdate(const Ref<QELLoopListViewItem>& /*item*/)
{
    // The effect's countdown comes first; the cooldown's is reached only when the effect is over
    // or has less than a second left.
    const std::int64_t now = GameTime::I().Time();
    if (now < m_EndTime && RefreshTime(m_EndTime)) {
        return;
    }
    if (now < m_CoolTime) {
        RefreshTime(m_CoolTime);
    }
}

bool PolicyItem::RefreshTime(std::int64_t t)
{
    const std::int64_t remaining = t - GameTime::I().Time();
    // Below 1000 ms the whole seconds would read 0, so the countdown ends there: 1500 still shows
    // one second, 999 brings up the button.
    if (remaining > 999) {
        V->GoStatus->SetActive(true);
        V->LeftTime->SetText(SCommon::Seconds2HMS(remaining / 1000));
        return true;
    }
    V->GoStatus->SetActive(false);
    V->GoPublished->SetActive(false);
    V->GoButton->SetActive(true);
    return false;
}

void PolicyItem::OpenPublish()
{
    // The window gets only the id, so it must look up the decree itself.
    const Ptr<UIPolicyPublishData> data = New<UIPolicyPublishData>();
    data->PolicyId = m_PolicyId;
    WndMgr::Show<UIPolicyPublish>(data);
}

} // namespace Q7::ScriptGame
