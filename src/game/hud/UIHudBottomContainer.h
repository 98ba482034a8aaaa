#pragma once

#include "game/Fwd.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame {

struct UIHudBottomContainerView : UIView
{
    UIHudBottomContainerView() : UIView("HUD/Prefab/Container/UIHudBottomContainer") {}

    UIBind<Node> BuildBtn{this, "BuildBtn"};
    UIBind<Node> SceneBtn{this, "SceneBtn"};
    UIBind<RedPointUnit> BuildRedPoint{this, "BuildBtn/BuildRedPoint"};
    UIBind<RedPointUnit> ExplorationRedPoint{this, "SceneBtn/ExplorationRedPoint"};
    /// The plate under the comments, which shows only while there are some.
    UIBind<Node> ChatBg{this, "ChatBg"};
    UIBind<QELText> ChatContent{this, "ChatContent"};
    UIClick OnWorkerCommentClick{this, "ChatContent"};
    UIClick OnBuildBtnClick{this, "BuildBtn"};
    UIClick OnSceneBtnClick{this, "SceneBtn"};
};

/// The HUD's bottom bar: the build and scene buttons with their badges, and the workers' latest comments. Main
/// thread only.
class UIHudBottomContainer final : public UIContainerOf<UIHudBottomContainerView>
{
public:
    static constexpr const char* NameColor = "<color=#FFC056>{0}</color>";
    static constexpr const char* ContentColor = "<color=#D2D0C6>{0}</color>";
    /// How many of the board's comments the bar looks at.
    static constexpr int ShownComments = 3;

    /// The first comments of the message board, a line each: the worker's name and what they said. A comment whose
    /// worker name or text has no row is left out, and still counts.
    void UpdateWorkerComment();
    /// Opens the message board on its page of comments.
    static void OnWorkerCommentClick();

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnShown(const Ptr<UIData>& data) override;
    void OnDestroyed() override;

private:
    /// Opens the build menu, unless a building is being placed.
    void OnBuildBtnClick();
    /// Sails out to the exploration sea with no team chosen.
    static void OnSceneBtnClick();

    Ref<RedPointUnit> m_BuildRedPointUnit;
    Ref<RedPointUnit> m_ExplorationRedPointUnit;
};

} // namespace Q7::ScriptGame
