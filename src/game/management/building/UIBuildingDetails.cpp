/*
 * Fills a pop-up with a table of a building's levels: one row per level with its number, its
 * bonuses and its power, the current level in a highlighted row. Each refresh destroys the old
 * rows and clones new ones from the window's templates, cell by cell through AddCell. TableTexts
 * reads the finished table back from the nodes.
 */
#include "game/management/building/UIBuildingDetails.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

/// The bonuses of a level, its own first and then those it gives its workers.
std::vector<XCfg::BuffBaseArgs> Bonuses(const XCfg::BuildingLevel& row)
{
    // Header and rows both take their bonuses from here, so the order of the columns is the same
    // for both.
    std::vector<XCfg::BuffBaseArgs> all = row.Buffs;
    all.insert(all.end(), row.WorkerPropertyAdd.begin(), row.WorkerPropertyAdd.end());
    return all;
}

} // namespace

UIBuildingDetails::UIBuildingDetails()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UIBuildingDetails::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIBuildingDetails::OnCloseClickSelf};
}

Ref<Node> UIBuildingDetails::AddCell(const Ref<Node>& row, const std::string& text)
{
    const Ref<Node> cellTemplate = UIHelper::GetChild(row, "Text");
    const Ref<Node> cell = UIHelper::CloneAndSetParent(cellTemplate, row);
    cell->SetActive(true);
    // An empty text is not written: the cell keeps what the template holds and still fills its
    // column, so later cells do not shift.
    if (!text.empty()) {
        UIHelper::SetText(cell, "", text);
    }
    return cell;
}

void UIBuildingDetails::Clear()
{
    for (const Ref<Node>& row : m_Rows) {
        if (row) {
            engine::Destroy(row);
        }
    }
    m_Rows.clear();
    if (m_Header) {
        engine::Destroy(m_Header);
        m_Header = nullptr;
    }
    // -1 means that no row is highlighted, as when no level matches the building's.
    m_LitRow = -1;
}

void UIBuildingDetails::OnRefresh()
{
    // Comes before the checks, so a refresh without a building leaves an empty table and not the
    // previous one.
    Clear();
    const Ptr<UIBuildingDetailsData> data = GetData();
    m_Building = data ? data->Building : nullptr;
    if (!m_Building) {
        return;
    }
    const Ptr<XCfg::Building> building = m_Building->BuildingCfg();
    if (building) {
        V->TextDesc->SetText(I18nUtils::ToLocalization(building->Desc, building));
    }
    const Ref<City::LBuilding> logic = m_Building->Building();
    const Ptr<XCfg::BuildingLevel> current = logic ? logic->BuildingLvlCfg() : nullptr;

    // The header is a copy of the title row, so that a second refresh starts from an empty one.
    m_Header = UIHelper::CloneAndSetParent(V->GoTitle, V->GoTitle->Parent());
    m_Header->SetActive(true);
    AddCell(m_Header, LocalizationMgr::Get("LC_MENU_building_detail_list_title_01"));
    if (current) {
        // The titles come from the current level alone, so they fit the other rows only if each
        // level lists the same bonuses in the same order.
        for (const XCfg::BuffBaseArgs& bonus : Bonuses(*current)) {
            const Ptr<XCfg::Buff> buff = Cfg::RowOrNone<XCfg::Buff>(bonus.Id);
            AddCell(m_Header, buff ? I18nUtils::ToLocalization(buff->Name, buff) : std::string());
        }
    }
    AddCell(m_Header, LocalizationMgr::Get("LC_MENU_building_detail_list_title_02"));

    const std::int32_t pct = XCfg::BuffValueType::I().Pct();
    const std::int32_t abs = XCfg::BuffValueType::I().Abs();
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::BuildingLevel>(), [&](const Ptr<XCfg::BuildingLevel>& level) {
        // The config holds the levels of all buildings in one table, so the others are filtered
        // out here.
        if (level->BuildingID != m_Building->CfgID()) {
            return;
        }
        const bool lit = level->Level == m_Building->Level();
        const Ref<Node> rowTemplate = lit ? V->ItemLight : V->Item;
        const Ref<Node> row = UIHelper::CloneAndSetParent(rowTemplate, rowTemplate->Parent());
        row->SetActive(true);
        if (lit) {
            // Taken before the row is added, so it is that row's own index, 0 for the first.
            m_LitRow = static_cast<int>(m_Rows.size());
        }
        m_Rows.push_back(row);
        AddCell(row, Format("{0}", level->Level));
        for (const XCfg::BuffBaseArgs& bonus : Bonuses(*level)) {
            const Ptr<XCfg::Buff> buff = Cfg::RowOrNone<XCfg::Buff>(bonus.Id);
            std::string text;
            if (buff && buff->ValueType == pct) {
                // The value counts ten-thousandths: 1500 is 0.15 and shows as 15%.
                text = Format("{0}%", static_cast<double>(bonus.Val) * 0.0001 * 100);
            } else if (buff && buff->ValueType == abs) {
                text = Format("{0}", bonus.Val);
            }
            AddCell(row, text);
        }
        AddCell(row, Format("{0}", level->Power));
    });
}

std::vector<std::vector<std::string>> UIBuildingDetails::TableTexts() const
{
    std::vector<std::vector<std::string>> table;
    std::vector<Ref<Node>> rows;
    if (m_Header) {
        rows.push_back(m_Header);
    }
    rows.insert(rows.end(), m_Rows.begin(), m_Rows.end());
    for (const Ref<Node>& row : rows) {
        std::vector<std::string>& line = table.emplace_back();
        for (const Ptr<Node>& cell : row->Children()) {
            const Ref<QELText> text = cell->GetComponent<QELText>();
            // Skips inactive children, so a template cell that is switched off does not show up as
            // a column.
            if (text && cell->ActiveSelf() && cell->Name == "Text") {
                line.push_back(text->GetText());
            }
        }
    }
    return table;
}

} // namespace Q7::ScriptGame
