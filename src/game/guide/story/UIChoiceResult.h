/*
 * Holds what the choice result window remembers between a refresh and its closing. One
 * notification is split into three lists of lines, the list views pull cells from two of them by
 * index, and the reward cells noted on the way are used up when the window closes. The view finds
 * its nodes by path inside the prefab, so a renamed node there needs the same change here.
 */
#pragma once

#include "game/Fwd.h"
#include "game/guide/story/ChoiceTypes.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELRawImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::Choice {

/// The result window is shown; negative when the choice cost something.
struct TEventUIChoiceResult
{
    bool IsNegative = false;
};

struct UIChoiceResultView : UIView
{
    UIChoiceResultView() : UIView("Choice/Prefab/UIChoiceResult") {}

    UIBind<Node> GoBenefit{this, "Benefit"};
    UIBind<QELLoopListView> RewardScroll{this, "Benefit/RewardScroll"};
    UIBind<Node> GoLose{this, "Lose"};
    UIBind<QELLoopListView> LoseScroll{this, "Lose/LoseScroll"};
    UIBind<Node> GoBenefitAndLose{this, "BenefitAndLose"};
    UIBind<QELLoopListView> Rewards{this, "BenefitAndLose/Rewards"};
    UIBind<QELLoopListView> Loses{this, "BenefitAndLose/Loses"};
    UIBind<Node> GoBuff{this, "Buff"};
    UIBind<QELText> TitleText{this, "TitleText"};
    UIBind<QELText> DescText{this, "DescText"};
    UIBind<QELRawImage> BannerBg{this, "BannerBg"};
    UIClick OnClickCloseBtnClick{this, "CloseBtn"};
    UIClick OnClickContentBgClick{this, "ContentBg"};
};

/// What a story choice brought: the outcome's picture and text, the gains, the losses and up to four changes of buffs
/// and satisfaction. Closing it flies the gains home and lets the story go on. Main thread only.
class UIChoiceResult final : public UIWndOf<UIChoiceResultView, UIChoiceResultData>
{
public:
    // SortEffects puts these ids in place of the effect's own for the four worker effects, and the
    // cells receive them just as they receive asset ids. Each must therefore stay distinct from
    // the others and from the asset ids.
    static constexpr std::int64_t kWorkerAddId = 11119999;
    static constexpr std::int64_t kWorkerHealId = 11119998;
    static constexpr std::int64_t kWorkerSickId = 11119997;
    static constexpr std::int64_t kWorkerLeaveId = 11119996;

    struct Line
    {
        std::int64_t Id = 0;
        // Can be negative for a buff, which turns its text red; for a percent buff it counts
        // ten-thousandths.
        std::int64_t Value = 0;
        // Kept after sorting, because GainItem and SetBuffRow still choose by it.
        std::int32_t EffectType = 0;
    };

    // The reference sees the live list, whose lines are replaced at the next refresh.
    const std::vector<Line>& Gains() const { return m_BenefitDic; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void OnDestroyed() override;

private:
    struct FlyEntry
    {
        std::int64_t Id = 0;
        std::int64_t Value = 0;
        Ref<Node> Cell;
    };

    void SetOutcome(const cspb::StoryChoiceOptionNtf& ntf);
    void SortEffects(const cspb::StoryChoiceOptionNtf& ntf);
    void SetBenefitAndLose(bool twoRows);
    void SetBenefit(bool twoRows);
    void SetLose(bool twoRows);
    void SetBuff();
    void SetBuffRow(int index, const Line& line);
    Ref<QELLoopListViewItem> GainItem(QELLoopListView& list, int index);
    Ref<QELLoopListViewItem> LossItem(QELLoopListView& list, int index);
    static void FitWidth(const Ref<QELLoopListView>& list, float maxWidth);
    void Close();

    // The buff panel's rows are looked up as buffItem0 to buffItem3, so a higher number needs more
    // rows in the prefab.
    int m_MaxBuffCount = 4;
    std::vector<Line> m_BuffDic;
    std::vector<Line> m_BenefitDic;
    std::vector<Line> m_LoseDic;
    std::vector<FlyEntry> m_RewardsPos;
};

} // namespace Q7::ScriptGame::Choice
