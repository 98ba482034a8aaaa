#pragma once

#include "engine/assets/Asset.h"
#include "engine/tween/Ease.h"
#include "game/Fwd.h"
#include "game/guide/story/ChoiceTypes.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELToggle.h"
#include "ui/widgets/images/QELRawImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <array>
#include <cstdint>
#include <string>

namespace cspb {
class PoltOption;
} // namespace cspb

namespace XCfg {
struct StoryPlot;
struct StoryPlotOption;
} // namespace XCfg

namespace engine {
class TweenSequence;
} // namespace engine

namespace Q7::ScriptGame {
class CostPopup;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::Choice {

/// How the waiting points pop while an option is being carried out: a settings asset, reached as
/// `SingletonConfig<ChoiceConfig>::OrDefaults()`.
class ChoiceConfig final : public Asset
{
public:
    static void RegisterType();

    float OnePointPopTime = 0.2f;
    engine::Ease OnePointPopTweenType = engine::Ease::OutBack;
    float OnePointPopDelayTime = 0.05f;
};

/// The window is shown or hidden.
struct TEventUIChoice
{
    bool IsShown = false;
};

/// A plot with another banner than the last one is shown.
struct TEventChoiceBannerChange
{
    Ptr<XCfg::StoryPlot> Story;
};

/// An option passed its checks and was tapped.
struct TEventUIChoiceOptionClick
{
    Ptr<XCfg::StoryPlotOption> Option;
};

struct UIChoiceView : UIView
{
    UIChoiceView() : UIView("Choice/Prefab/UIChoice") {}

    UIBind<Node> GoOptions{this, "Options"};
    UIBind<Node> GoToggle{this, "Toggle"};
    UIBind<Node> GoProgressBg{this, "ProgressBg", false};
    UIBind<Node> GoCover1{this, "ProgressBg/Cover1"};
    UIBind<Node> GoCover2{this, "ProgressBg/Cover2"};
    UIBind<Node> GoCover3{this, "ProgressBg/Cover3"};
    UIBind<Node> GoCover4{this, "ProgressBg/Cover4"};
    UIBind<Node> GoCover5{this, "ProgressBg/Cover5"};
    UIBind<Node> CostPopupRoot{this, "CostPopupRoot"};
    UIBind<QELLoopListView> ChoiceLoopList{this, "ChoiceList"};
    UIBind<QELText> TitleText{this, "TitleText"};
    UIBind<QELText> DescText{this, "DescText"};
    UIBind<QELText> HintText{this, "HintText"};
    UIBind<QELText> ProgressText{this, "ProgressBg/ProgressText"};
    UIBind<QELText> TextLabel{this, "Toggle/Label"};
    UIBind<QELRawImage> ImgBanner{this, "ImgBanner"};
    UIBind<QELToggle> Toggle{this, "Toggle"};
    UIClick OnCloseBtnClick{this, "CloseBtn"};
};

/// A story's plot: its picture and text, and the options to pick from. Checks an option's conditions and costs before
/// it hands the choice to the story choice manager, and can show a short wait while the option is carried out. Main
/// thread only.
class UIChoice final : public UIWndOf<UIChoiceView, UIChoiceData>
{
public:
    Ref<RectTransform> TryGetFocusListItemById(const std::string& listPath, int id) override;

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    Ref<QELLoopListViewItem> OnGetItemByIndex(QELLoopListView& list, int index);
    void FillItem(QELLoopListViewItem& item, const Ptr<cspb::PoltOption>& option);
    static void SetCostParts(const Ref<Node>& item, int count);
    void OnItemClick(const Ref<Node>& node, PointerData& data);
    void OnCostMenuClick(const Ref<Node>& node, PointerData& data);
    void SetToggle();
    void RequestChoice(std::int64_t storyId, std::int32_t optionId, std::int32_t plotId, bool isFail, Vector3 position);
    void MakeChoice(std::int64_t storyId, std::int32_t optionId, std::int32_t plotId, bool isFail, Vector3 position);
    void PlayWaiting(const std::string& text, Action<> onEnd);
    void KillSequence();
    void ShowOptionArea(bool shown);

    int m_StoryBanner = -1;
    Ref<engine::TweenSequence> m_Sequence;
    std::array<Ref<Node>, 5> m_points;
    Ptr<XCfg::StoryPlot> m_StoryCfg;
    Ptr<UIChoiceData> m_Data;
    Ptr<CostPopup> m_CostPopup;
};

} // namespace Q7::ScriptGame::Choice
