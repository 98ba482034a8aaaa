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

    // TODO(feature): the build button opens the build window (unless a building is being placed), the scene button
    // sails out to explore and the comments open the message board; until the city, the exploration and the message
    // board exist they stay switched off.
    UIBind<Node> BuildBtn{this, "BuildBtn", false};
    UIBind<Node> SceneBtn{this, "SceneBtn", false};
    UIBind<RedPointUnit> BuildRedPoint{this, "BuildBtn/BuildRedPoint"};
    UIBind<RedPointUnit> ExplorationRedPoint{this, "SceneBtn/ExplorationRedPoint"};
    UIBind<QELText> ChatContent{this, "ChatContent"};
    UIClick OnWorkerCommentClick{this, "ChatContent"};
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
};

} // namespace Q7::ScriptGame
