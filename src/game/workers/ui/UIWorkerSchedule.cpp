/*
 * Turns the hour of the day into a slider and four slots that start with the current part of the
 * day. The logic finds the table row that holds the hour and keeps its index; that index then sets
 * the slider range and the offset at which the slots read the table. A timer moves the slider
 * between full refreshes, which run on show and on the schedule event.
 */
#include "game/workers/ui/UIWorkerSchedule.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "engine/streams/Timers.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/weather/DayNightModule.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

float DayHour()
{
    return Weather::DayNightModule::I().DayHour;
}

} // namespace

UIWorkerScheduleLogic::UIWorkerScheduleLogic(IUIWorkerScheduleView* view) : m_View(view)
{
    // The ids are read once, in table order, and that order decides which part follows which.
    for (const Ptr<XCfg::WorkerSchedule>& row : ConfigUtil::GetAllRows<XCfg::WorkerSchedule>()) {
        m_ConfigIdList.push_back(row->Id);
    }
}

void UIWorkerScheduleLogic::OnShown()
{
    // This must come before RefreshAll: FreshItems sends the slots through this stream, and
    // without a subscriber they would stay unfilled.
    m_ItemRenderDis = m_View->OnItemRender().Subscribe(this, &UIWorkerScheduleLogic::OnItemRender);
    UIWndCtr::OnShown();
    RefreshAll();
}

void UIWorkerScheduleLogic::OnHidden()
{
    m_timer.Dispose();
    m_ItemRenderDis.Dispose();
    UIWndCtr::OnHidden();
}

void UIWorkerScheduleLogic::OnDestroyed()
{
    m_timer.Dispose();
    m_ItemRenderDis.Dispose();
    UIWndCtr::OnDestroyed();
    // The logic does not own the view. Once this is null, RefreshAll returns at its first check.
    m_View = nullptr;
}

void UIWorkerScheduleLogic::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<City::Event::TEventCityScheduleStateChange>(this, &UIWorkerScheduleLogic::RefreshAll);
}

void UIWorkerScheduleLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

void UIWorkerScheduleLogic::RefreshAll()
{
    // An empty list would make at() throw in SetBar and the remainder in OnItemRender divide by
    // zero.
    if (!m_View || m_ConfigIdList.empty()) {
        return;
    }
    // The order matters: the bar and the slots both read the index found here.
    FindCurrent();
    SetBar();
    m_View->FreshItems();
}

void UIWorkerScheduleLogic::FindCurrent()
{
    // The table counts two-hour steps.
    const float half = DayHour() * 0.5F;
    for (std::size_t i = 0; i < m_ConfigIdList.size(); ++i) {
        const Ptr<XCfg::WorkerSchedule> row = ConfigUtil::GetWorkerScheduleRow(m_ConfigIdList[i]);
        // The start is included and the end is not, so neighbouring parts do not overlap. At 7:30
        // half is 3.75, which fits a row from 3 to 4; at 8:00 it is 4 and the next row takes over.
        // If no row fits, the previous index stays.
        if (row && half >= static_cast<float>(row->StartMinute) && half < static_cast<float>(row->EndMinute)) {
            m_PointerIndex = static_cast<int>(i);
            return;
        }
    }
}

void UIWorkerScheduleLogic::SetBar()
{
    const Ptr<XCfg::WorkerSchedule> row =
        ConfigUtil::GetWorkerScheduleRow(m_ConfigIdList.at(static_cast<std::size_t>(m_PointerIndex)));
    if (!row) {
        return;
    }
    // The slider counts minutes of the day: a row from 3 to 4 gives 360 to 480, and 7:30 gives
    // 450.
    m_View->SetSliderMinMax(2 * row->StartMinute * 60, 2 * row->EndMinute * 60);
    m_View->SetSliderAmount(static_cast<int>(DayHour() * 60));
    // SetBar runs on every refresh, so the earlier timer is ended first and only one moves the
    // slider.
    m_timer.Dispose();
    m_timer = engine::ObserveInterval(1).Subscribe(this, [this](std::int64_t) {
        if (m_View) {
            m_View->SetSliderAmount(static_cast<int>(DayHour() * 60));
        }
    });
}

void UIWorkerScheduleLogic::OnItemRender(int index, IUIWorkerScheduleView::IItem* item) const
{
    // The table is read as a ring from the current part: with six rows and index 4, the slots show
    // rows 4, 5, 0 and 1. With fewer than four rows, some appear twice.
    const std::size_t count = m_ConfigIdList.size();
    const Ptr<XCfg::WorkerSchedule> row = ConfigUtil::GetWorkerScheduleRow(
        m_ConfigIdList[(static_cast<std::size_t>(index) + static_cast<std::size_t>(m_PointerIndex)) % count]);
    if (!row) {
        return;
    }
    item->SetNameTxt(LocalizationMgr::ToLocalization(row->Name));
    item->SetDesTxt(I18nUtils::ToLocalization(row->Desc, row));
    // Steps become hours, padded to two digits: 3 gives "06:00".
    item->SetStartTimeTxt(Format("{0:D2}:00", 2 * row->StartMinute));
    item->SetEndTimeTxt(Format("{0:D2}:00", 2 * row->EndMinute));
    item->SetIcon(ToDisplayKeyAssetPath(row->DisplayKey, DisplayKeyType::Icon));
}

void UIWorkerSchedule::Item::SetIcon(const std::string& icon)
{
    UIHelper::SetImage(Icon, icon, false);
}

UIWorkerSchedule::UIWorkerSchedule()
{
    m_WndType = WndType::PopUp;
    // The logic's constructor only stores this pointer and calls nothing on it, so passing it from
    // an unfinished window does no harm.
    m_Logic = New<UIWorkerScheduleLogic>(this);
}

void UIWorkerSchedule::OnLoad()
{
    // Copies the view's widgets into the slots. The text setters use them unchecked, so this has
    // to run before the first FreshItems.
    const auto bind = [](Item& item, const Ref<QELText>& name, const Ref<QELText>& desc, const Ref<QELText>& start,
                         const Ref<QELText>& end, const Ref<QELImage>& icon) {
        item.Name = name;
        item.Desc = desc;
        item.Start = start;
        item.End = end;
        item.Icon = icon;
    };
    bind(m_Items[0], V->QELTextTextName, V->QELTextTextDesc, V->QELTextTextStartTime, V->QELTextTextEndTime,
         V->QELImageIcon);
    bind(m_Items[1], V->QELTextTextName1, V->QELTextTextDesc1, V->QELTextTextStartTime1, V->QELTextTextEndTime1,
         V->QELImageIcon1);
    bind(m_Items[2], V->QELTextTextName2, V->QELTextTextDesc2, V->QELTextTextStartTime2, V->QELTextTextEndTime2,
         V->QELImageIcon2);
    bind(m_Items[3], V->QELTextTextName3, V->QELTextTextDesc3, V->QELTextTextStartTime3, V->QELTextTextEndTime3,
         V->QELImageIcon3);
    V->OnCloseBtnClick = {this, &UIWorkerSchedule::OnCloseClickSelf};
}

void UIWorkerSchedule::OnShown()
{
    m_Logic->OnShown();
}

void UIWorkerSchedule::OnHidden()
{
    m_Logic->OnHidden();
}

void UIWorkerSchedule::OnDestroyed()
{
    // The logic gives up its subscription before the stream itself is closed.
    m_Logic->OnDestroyed();
    m_OnItemRender.Dispose();
}

void UIWorkerSchedule::FreshItems()
{
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        m_OnItemRender.OnNext(static_cast<int>(i), &m_Items[i]);
    }
}

void UIWorkerSchedule::SetSliderMinMax(int min, int max)
{
    // The limits clamp each other, so the new range is set from both sides.
    V->SliderProgressBar->SetMaxValue(static_cast<float>(std::max(min, max)));
    V->SliderProgressBar->SetMinValue(static_cast<float>(min));
    // Going from 1320-1440 down to 0-240, the first call cannot get below the old minimum of 1320;
    // now that the minimum is 0, the maximum reaches 240.
    V->SliderProgressBar->SetMaxValue(static_cast<float>(max));
}

void UIWorkerSchedule::SetSliderAmount(int amount)
{
    V->SliderProgressBar->SetValue(static_cast<float>(amount));
}

} // namespace Q7::ScriptGame
