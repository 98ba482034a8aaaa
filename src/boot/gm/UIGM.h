#pragma once

#include "engine/tasks/Routine.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELInputField.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <string>
#include <utility>
#include <vector>

namespace Q7::ScriptGame::Gm {

using namespace QEL::UI;

/// The server's GM commands: [name, text shown] and the descriptors of their arguments ("word:word").
struct UIGmData : UIData
{
    std::vector<std::pair<std::pair<std::string, std::string>, std::vector<std::string>>> Cmds;
};

struct UIGmView : UIView
{
    UIGmView() : UIView("Gm/UIGm") {}

    UIBind<Node> GoGmList{this, "GoGmList"};
    UIBind<Node> GoGmItem{this, "GoGmList/GoGmItem", false};
    UIBind<Node> GoSingleGm{this, "GoSingleGm"};
    UIBind<QELText> QELTextSingleGm{this, "GoSingleGm/Detail"};
    UIBind<Node> GoRecent{this, "GoRecent"};
    UIBind<Node> GoRecentItem{this, "GoRecent/GoRecentItem", false};
    UIBind<QELInputField> QELInputFieldInput{this, "Input"};
    UIClick OnBtnExecuteClick{this, "Root/Content/Bottom/BtnExecute"};
    UIClick OnBtnCloseClick{this, "Root/Content/Title/BtnClosure"};
    UIClick OnBtnRecentClick{this, "Root/Content/Bottom/BtnRecent"};
};

/// A window for typing the server's GM commands by hand: the list filtered by the first word, the detail of a chosen
/// command, and the 20 lines sent last, which outlive the process. Main thread only.
class UIGM final : public UIWndOf<UIGmView, UIGmData>
{
public:
    static constexpr const char* GmRecentKey = "GmRecent";
    static constexpr size_t kMaxHistory = 20;

    /// Puts the line first in the history, once.
    static void AddGmHistory(const std::string& line);
    /// The history, newest first; none when the preference is absent or holds no list.
    static std::optional<std::vector<std::string>> ReadHistory();
    /// The words of a line: no-break spaces count as spaces, and empty pieces are dropped.
    static std::vector<std::string> Words(const std::string& text);

    const std::map<std::string, Ref<Node>>& Items() const { return m_goes; }

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    void OnBtnExecuteClick();
    void OnBtnRecentClick();
    void OnBtnSelectClick(const Ref<Node>& button);
    void OnRecentSelectClick(const Ref<Node>& button);
    void OnInputValueChanged(const std::string& text);
    void OnCloseClick();
    /// Focuses the field, and at the end of the frame puts its caret after the text.
    static engine::Routine PutCaretAtTheEnd(Ref<QELInputField> input);
    std::pair<std::string, const std::vector<std::string>*> GetCmdInfo(const std::string& name) const;

    std::map<std::string, Ref<Node>> m_goes;
    std::vector<Ref<Node>> m_recentGoes;
    Ref<Node> m_recentPreGo;
};

} // namespace Q7::ScriptGame::Gm
