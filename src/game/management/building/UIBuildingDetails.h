#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {
namespace City {
class RBuilding;
} // namespace City

struct UIBuildingDetailsData : UIData
{
    Ref<City::RBuilding> Building;
};

struct UIBuildingDetailsView : UIView
{
    UIBuildingDetailsView() : UIView("BuildingDetails/UIBuildingDetails") {}

    UIBind<QELText> TextDesc{this, "TextDesc"};
    UIBind<Node> GoTitle{this, "Table/Head/Title", false};
    UIBind<Node> Item{this, "Table/Rows/Item", false};
    UIBind<Node> ItemLight{this, "Table/Rows/ItemLight", false};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

/// A building's description and a table of what each of its levels gives, its own level lit. Each opening loads it
/// anew. Main thread only.
class UIBuildingDetails final : public UIWndOf<UIBuildingDetailsView, UIBuildingDetailsData>
{
public:
    UIBuildingDetails();

    /// The texts of the header and of each row, in order; for the tests and the guide.
    std::vector<std::vector<std::string>> TableTexts() const;
    /// The row that is lit, from 0; -1 when none is.
    int LitRow() const { return m_LitRow; }

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    static Ref<Node> AddCell(const Ref<Node>& row, const std::string& text);
    void Clear();

    Ref<City::RBuilding> m_Building;
    std::vector<Ref<Node>> m_Rows;
    Ref<Node> m_Header;
    int m_LitRow = -1;
};

} // namespace Q7::ScriptGame
