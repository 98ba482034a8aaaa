#include "script/worldmap/RMapUnits.h"

#include "base/text/EnumNames.h"
#include "core/app/GameConfig.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/lines/MarchLine.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "net/time/GameTime.h"
#include "protocol/messages/common.h"
#include "script/worldmap/LMapEntity.h"
#include "script/worldmap/MapUtil.h"
#include "script/worldmap/RMapMgr.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Q7::ScriptCore {
namespace {

using QEL::Map::BuildingLODControl;
using QEL::Map::CityLODManager;
using QEL::Map::CityWall;
using QEL::Map::MarchLine;

constexpr std::array<RMapPlayerCity::Size, 3> kCitySizes{{
    {"Building/City_1.prefab", 13},
    {"Building/City_2.prefab", 17},
    {"Building/City_3.prefab", 22},
}};

/// Routes float a little over the water.
constexpr float kRouteHeight = 1;
constexpr float kRouteWidth = 3;

const std::string& MarchLineTemplate()
{
    static const std::string path = GameConfig::MapResOther + "Troop/MarchLine/MarchLine.prefab";
    return path;
}

const std::string& MarchLineMaterial()
{
    static const std::string path = GameConfig::MapResOther + "Troop/MarchLine/Material/MarchLine.mat";
    return path;
}

} // namespace

// ---- Models

void RMapModelEntity::OnInit()
{
    OnRefresh();
}

void RMapModelEntity::OnRefresh()
{
    if (!Data || !Data->EntityInfo) {
        return;
    }
    const std::string path = GetAssetPath();
    if (m_Model && path != m_ModelPath) {
        OnDestroy();
    }
    if (!m_Model) {
        const Ref<Node> root = RMapMgr::I().MapRoot();
        const Ref<Node> model = root ? ResourceMgr::LoadGameObject(path) : nullptr;
        if (!model) {
            return;
        }
        model->Name = Format("{0}-{1}", EnumName(Type), Data->Id());
        model->SetParent(root, false);
        model->SetPosition(Data->WorldPos());
        m_Model = model;
        m_ModelPath = path;
        SetUpModel(model);
        return;
    }
    m_Model->SetPosition(Data->WorldPos());
}

void RMapModelEntity::OnDestroy()
{
    if (m_Model) {
        TakeDownModel(m_Model);
        engine::Destroy(m_Model);
    }
    m_Model = nullptr;
    m_ModelPath.clear();
}

// ---- Cities

const RMapPlayerCity::Size& RMapPlayerCity::SizeOfLevel(int level)
{
    return kCitySizes.at(static_cast<size_t>(std::clamp(level, 1, static_cast<int>(kCitySizes.size())) - 1));
}

std::string RMapPlayerCity::GetAssetPath()
{
    return GameConfig::MapResRoot + SizeOfLevel(Data ? Data->GetCfgId() : 0).templatePath;
}

Ref<CityLODManager> RMapPlayerCity::city() const
{
    return model() ? model()->GetComponent<CityLODManager>() : nullptr;
}

void RMapPlayerCity::SetUpModel(const Ref<Node>& model)
{
    SetUpCity(model, Data->IsPlayerSelfOwned(), SizeOfLevel(Data->GetCfgId()).radius);
}

bool RMapPlayerCity::SetUpCity(const Ref<Node>& model, bool playerOwned, float radius)
{
    const Ref<CityLODManager> city = model ? model->GetComponent<CityLODManager>() : nullptr;
    const Ref<Node> main = model ? model->Find("mainBuilding") : nullptr;
    if (!city || !main) {
        D::Error("the city model {0} lacks its manager or its main building", model ? model->Name : std::string());
        return false;
    }
    for (const Ref<BuildingLODControl>& control : model->GetComponentsInChildren<BuildingLODControl>()) {
        control->Init(city, 0, 1);
    }
    const Ref<Node> wall = model->Find("Wall");
    if (const Ref<CityWall> cityWall = wall ? wall->GetComponent<CityWall>() : nullptr) {
        cityWall->Init();
    }
    // The keep starts where the template puts it and slides to the middle of the deck it stands on.
    city->SetCityInfo(main, main->Position(), Vector3(0, main->LocalPosition().y, 0), radius);
    city->SetCityGameObjects(wall, model->Find("Decoration"), nullptr, nullptr);
    city->SetAsPlayerCity(playerOwned);
    return true;
}

// ---- Resource sites

std::string RMapResourceSite::GetAssetPath()
{
    return GameConfig::MapResRoot + kTemplate;
}

void RMapResourceSite::SetUpModel(const Ref<Node>& model)
{
    QEL::Map::ResourceBuildingLODManagerContainer::InitGameObjectLOD(model);
}

void RMapResourceSite::TakeDownModel(const Ref<Node>& model)
{
    QEL::Map::ResourceBuildingLODManagerContainer::UninitGameObjectLOD(model);
}

// ---- Troops

std::string RMapPlayerTroop::GetAssetPath()
{
    return MarchLineTemplate();
}

void RMapPlayerTroop::OnInit()
{
    RebuildLine();
}

void RMapPlayerTroop::OnRefresh()
{
    RebuildLine();
}

void RMapPlayerTroop::OnDestroy()
{
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    if (m_Line) {
        m_Line->Destroy();
    }
    m_Line = nullptr;
}

float RMapPlayerTroop::MarchedPercentAt(int64_t serverTime) const
{
    const Ptr<cspb::EntityInfo>& info = Data ? Data->EntityInfo : nullptr;
    const Ptr<cspb::MoveInfo> move = info && info->position ? info->position->move : nullptr;
    if (!move || move->duration <= 0 || move->startTime <= 0) {
        return 0;
    }
    const double share = static_cast<double>(serverTime - move->startTime) / move->duration;
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

void RMapPlayerTroop::Tick()
{
    if (!m_Line) {
        return;
    }
    const float percent = MarchedPercentAt(GameTime::I().Time());
    if (std::abs(percent - m_Line->MarchedPercent()) > 1e-4f) {
        m_Line->SetMarchedPercent(percent);
    }
}

void RMapPlayerTroop::RebuildLine()
{
    OnDestroy();
    FrameUpdateRegistry::I().RegisterUpdate(this, &RMapPlayerTroop::Tick);
    const Ptr<cspb::EntityInfo>& info = Data ? Data->EntityInfo : nullptr;
    const Ptr<cspb::MoveInfo> move = info && info->position ? info->position->move : nullptr;
    const Ref<Node> root = RMapMgr::I().MapRoot();
    if (!move || !root) {
        return;
    }
    auto route = std::make_shared<std::vector<Vector3>>();
    const Ptr<cspb::Coord>& start = move->startCoord ? move->startCoord : info->position->position;
    if (start) {
        route->push_back(MapUtil::CoordToPosition(*start) + Vector3(0, kRouteHeight, 0));
    }
    for (const Ptr<cspb::Path>& leg : move->path) {
        if (leg && leg->endCoord) {
            route->push_back(MapUtil::CoordToPosition(*leg->endCoord) + Vector3(0, kRouteHeight, 0));
        }
    }
    if (route->size() < 2) {
        return;
    }
    m_Line =
        std::make_shared<MarchLine>(Data->Id(), MarchLineTemplate(), ResourceMgr::LoadMaterial(MarchLineMaterial()),
                                    Color::White, route, 0, 1, kRouteWidth, MarchLine::LineShowRuleType::ByDistance);
    if (const Ref<Node>& line = m_Line->gameObject()) {
        line->SetParent(root);
    }
    m_Line->SetMarchedPercent(MarchedPercentAt(GameTime::I().Time()));
}

} // namespace Q7::ScriptCore
