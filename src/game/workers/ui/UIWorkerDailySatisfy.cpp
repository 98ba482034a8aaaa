/*
 * Draws the day's satisfaction chart and the list of comments that changed it, both from the daily
 * info held by CityWorkerModel. Showing the window requests that info and draws at once from what
 * the model already holds; the daily info event then redraws it. A change in the worker system
 * info does not redraw directly but requests the daily info again.
 */
#include "game/workers/ui/UIWorkerDailySatisfy.h"

#include "config/store/RowOrNone.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/TimeUtil.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/workers/ui/UISatisfactionRecord.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/widgets/images/QELImage.h"

#include <algorithm>

namespace Q7::ScriptGame {

UIWorkerDailySatisfy::UIWorkerDailySatisfy()
{
    m_WndType = WndType::PopUp;
}

void UIWorkerDailySatisfy::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIWorkerDailySatisfy::OnCloseClickSelf};
    // Refresh uses m_Record without a check, so it has to exist before the first show or event.
    m_Record = New<UISatisfactionRecord>(V->GoRecord);
}

void UIWorkerDailySatisfy::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<Worker::TEventWorkerDailyInfoChange>(this, &UIWorkerDailySatisfy::Refresh);
    EventMgr::I().RegisterEvent<Worker::TEventWorkerSysInfoChange>(
        this, [] { City::CityWorkerModel::I().RequestWorkerDailyInfo(); });
}

void UIWorkerDailySatisfy::OnShown()
{
    City::CityWorkerModel::I().RequestWorkerDailyInfo();
    Refresh();
}

void UIWorkerDailySatisfy::Refresh()
{
    // The info can be absent, for instance before it has been received; the comment panel is then
    // hidden and the chart left as it is. An info with an empty change list still updates the
    // chart.
    const Ptr<cspb::WorkerDailyInfoNtf>& info = City::CityWorkerModel::I().GetWorkerDailyInfo();
    V->GoComment->SetActive(info && !info->changes.empty());
    if (!info) {
        return;
    }
    m_Record->Refresh(info->history, TimeUtil::GetServerTimeByToday(), false);
    // The list is copied so that sorting does not reorder the one the model holds. The entries
    // themselves are still shared and must not be modified here.
    std::vector<Ptr<cspb::DissatisfactionChangeInfo>> changes = info->changes;
    // Oldest comes first, so the newest comment ends up at the bottom. Entries with equal
    // timestamps keep the order they arrived in.
    std::ranges::stable_sort(changes, [](const auto& a, const auto& b) { return a->recordTs < b->recordTs; });
    UIHelper::SetItemList(changes, V->GoCommentItem, m_Comments,
                          [](const Ref<Node>& item, const Ptr<cspb::DissatisfactionChangeInfo>& change) {
                              const Ptr<XCfg::WorkerComment> row = ConfigUtil::GetWorkerCommentRow(change->cfgID);
                              if (!row) {
                                  return;
                              }
                              UIHelper::SetText(item, "Text", I18nUtils::ToLocalization(row->Content, row));
                              if (const Ref<Node> icon = item->Find("Icon")) {
                                  UIHelper::SetImage(icon->GetComponent<QELImage>(),
                                                     ToDisplayKeyAssetPath(row->PlusOrMinus ? 1511000226 : 1511000227));
                              }
                          });
    const auto count = static_cast<float>(changes.size());
    // With more comments than fit, the content is moved up so that the last ones are in view: 7
    // comments give (7 - 4) * 98 = 294. With 4 or fewer the position is not touched. The x
    // coordinate is kept as it was.
    if (count > CommentViewportItemCount) {
        const Ref<RectTransform> content = V->GoCommentContent->GetComponent<RectTransform>();
        content->SetAnchoredPosition(
            Vector2(content->AnchoredPosition().x, (count - CommentViewportItemCount) * CommentItemHeight));
    }
}

} // namespace Q7::ScriptGame
