/*
 * Opens one text widget per building on the first move of a drag and closes them all when a touch
 * ends. The touch callbacks lead to ShowAllBuildNameBubble and HideAllBubble, which share the
 * shown flag and the list of widget ids: the flag keeps repeated moves from opening the names
 * twice, and the list is what the hiding closes. A building with allotted workers gets a two-part
 * widget with their number, the others a plain name. Level row ids are remembered across drags
 * until DeInit.
 */
#include "game/city/building/BuildNameWidgetSystem.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/input/Touch.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/LPaddleWheel.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "ui/input/InputMgr.h"

namespace Q7::ScriptGame::City {

void BuildNameWidgetSystem::SetActive(bool isActive)
{
    if (m_IsActive == isActive) {
        return;
    }
    m_IsActive = isActive;
    QEL::InputMgr& input = QEL::InputMgr::I();
    // The city hears no touch over a window, so a drag of the city that lifts over the HUD would leave the names up:
    // they go down with the end of the touch wherever it lifts.
    if (isActive) {
        input.RegisterSingleTouchByState(this, TouchPhase::Moved,
                                         QEL::InputMgr::TouchCallback(this, &BuildNameWidgetSystem::OnMouseDrag));
        for (const TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
            input.RegisterGlobalSingleTouchByState(
                this, end, QEL::InputMgr::TouchCallback(this, &BuildNameWidgetSystem::OnMouseUp));
        }
        return;
    }
    // Each registration above has its counterpart here, with the same phases and the same split
    // between city and global touches; a phase added to one side belongs on the other.
    input.UnRegisterSingleTouchByState(this, TouchPhase::Moved);
    for (const TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        input.UnRegisterGlobalSingleTouchByState(this, end);
    }
    HideAllBubble();
    m_Bubbles.clear();
}

void BuildNameWidgetSystem::DeInit()
{
    SetActive(false);
    m_Bubbles.clear();
    m_StrCache = {};
    m_LevelCfgIds.clear();
}

void BuildNameWidgetSystem::OnMouseDrag(const engine::Touch& /*touch*/)
{
    ShowAllBuildNameBubble();
}

void BuildNameWidgetSystem::OnMouseUp(const engine::Touch& /*touch*/)
{
    HideAllBubble();
}

void BuildNameWidgetSystem::ShowAllBuildNameBubble()
{
    // A drag reports many moves; only the first one gets past this line until the names are hidden
    // again.
    if (m_IsShow) {
        return;
    }
    m_IsShow = true;
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    for (const Ptr<LBuilding>& building :
         CityEntityMgr::I().AllLCityEntity<LBuilding>(XCfg::CityUnitType::I().Building())) {
        // The anchor depends on the building's level row, which is why the id is resolved through
        // the cache before the position is asked for.
        const Vector3 position =
            Worker::BuildMgrExtend::I().GetBuildNameMountPoint(building->ID(), LevelCfgId(*building));
        const Ptr<XCfg::Building> row = building->BuildingCfg();
        std::string name = row ? I18nUtils::ToLocalization(row->Name, row) : std::string();
        // The cast gives null for other buildings, so the repair check runs on a paddle wheel
        // only. Until its repair is done, a separate text replaces the name from the table.
        if (const Ptr<LPaddleWheel> wheel = building.As<LPaddleWheel>();
            wheel && building->CfgID() == XCfg::BuildingIDType::PaddleWheel && !wheel->IsPaddleWheelRepairDone()) {
            name = LocalizationMgr::Get(m_PaddleWheelName);
        }
        const auto workers = static_cast<int>(LUnitAllotMgr::I().GetAllotNum(building->ID()));
        int64_t id = 0;
        if (workers < 1) {
            const auto para = New<UnifyTxtBubble::Para>();
            para->Txt = name;
            id = widgets.Open<UnifyTxtBubble>(position, std::string(WidgetRgsConf::StyleBuildName), para,
                                              WidgetCategory::City);
        } else {
            // With 3 workers the parts are the name and "x3". The member array is only a scratch
            // buffer, overwritten for each building; the parameters receive their own copies.
            m_StrCache[0] = name;
            m_StrCache[1] = Format("x{0}", workers);
            const auto para = New<UnifyMultipleTxtBubble::Para>();
            para->Texts.assign(m_StrCache.begin(), m_StrCache.end());
            id = widgets.Open<UnifyMultipleTxtBubble>(position, "", para, WidgetCategory::City);
        }
        m_Bubbles.push_back(id);
    }
}

int32_t BuildNameWidgetSystem::LevelCfgId(const LBuilding& building)
{
    // Kind in the high 32 bits, level in the low 32: kind 3 at level 2 gives 3 * 2^32 + 2 =
    // 12884901890. The unsigned cast keeps a negative level from spreading its sign bits over the
    // kind. An upgrade changes the key, so it leads to a new lookup.
    const int64_t key = (static_cast<int64_t>(building.CfgID()) << 32) | static_cast<uint32_t>(building.Level());
    // Find returns a pointer, so a stored 0 counts as a hit and a building without a level row is
    // not looked up again.
    if (const int32_t* held = m_LevelCfgIds.Find(key)) {
        return *held;
    }
    const int32_t id = Worker::BuildMgrExtend::I().GetBuildLevelCfgId(building.ID());
    m_LevelCfgIds[key] = id;
    return id;
}

void BuildNameWidgetSystem::HideAllBubble()
{
    // The end of a touch is heard everywhere, so most calls may follow no drag at all; they stop
    // here.
    if (!m_IsShow) {
        return;
    }
    m_IsShow = false;
    for (const int64_t id : m_Bubbles) {
        UnifyWidgetMgr::I().Close(id, false);
    }
    m_Bubbles.clear();
}

} // namespace Q7::ScriptGame::City
