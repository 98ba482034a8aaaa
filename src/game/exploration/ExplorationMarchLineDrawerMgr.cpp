/*
 * Hands line drawers out to teams and takes them back. A drawer comes from the pool or, when that
 * yields nothing, from a newly loaded game object; it sits in the map under its team index while
 * its line is shown and returns to the pool when the line is hidden. Init comes before drawing,
 * since it finds or creates the node that the lines are hung under. ClearAllLine drops the
 * references and destroys that node.
 */
#include "game/exploration/ExplorationMarchLineDrawerMgr.h"

#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/PathLineDrawer.h"

namespace Q7::ScriptGame::Exploration {

void ExplorationMarchLineDrawerMgr::Init()
{
    m_LineParentTans = engine::SceneManager::FindActive(LineRootName);
    if (!m_LineParentTans) {
        m_LineParentTans = Node::Create(LineRootName);
    }
    m_LineDrawerPool.clear();
    m_LineDrawers.clear();
}

Ref<PathLineDrawer> ExplorationMarchLineDrawerMgr::Require()
{
    // An entry that tests empty is dropped for good and the next one is tried, so a new object is
    // loaded only when no usable drawer is left.
    while (!m_LineDrawerPool.empty()) {
        const Ref<PathLineDrawer> drawer = m_LineDrawerPool.back();
        m_LineDrawerPool.pop_back();
        if (drawer) {
            return drawer;
        }
    }
    const int key = QEL::SingletonConfig<ExplorationConfig>::OrDefaults().ExplorationLineDrawer_DisplayKey;
    const Ref<Node> line =
        QEL::ResourceMgr::LoadGameObject(QEL::ToDisplayKeyAssetPath(key, QEL::DisplayKeyType::Other));
    return line ? line->GetComponentInChildren<PathLineDrawer>(true) : Ref<PathLineDrawer>();
}

void ExplorationMarchLineDrawerMgr::CreateMarchLine(int teamIndex, const std::vector<Vector3>& points, float moveSpeed)
{
    const Ref<PathLineDrawer> drawer = Require();
    if (!drawer) {
        return;
    }
    drawer->CreatePathLine(points);
    m_LineDrawers[teamIndex] = drawer;
    // A drawer without a root of its own is hung up by its own node.
    if (const Ref<Node> root = drawer->RootTran() ? drawer->RootTran() : drawer->GetNode(); root && m_LineParentTans) {
        root->SetParent(m_LineParentTans, true);
    }
    drawer->SetMoveSpeed(moveSpeed);
}

void ExplorationMarchLineDrawerMgr::ChangeMarchLineSpeed(int teamIndex, float moveSpeed)
{
    if (const auto found = m_LineDrawers.find(teamIndex); found != m_LineDrawers.end() && found->second) {
        found->second->SetMoveSpeed(moveSpeed);
    }
}

void ExplorationMarchLineDrawerMgr::HideMarchLine(int teamIndex)
{
    const auto found = m_LineDrawers.find(teamIndex);
    if (found == m_LineDrawers.end()) {
        return;
    }
    const Ref<PathLineDrawer> drawer = found->second;
    // The entry leaves the map before the drawer enters the pool, so Require cannot hand out a
    // drawer that still belongs to this team.
    m_LineDrawers.erase(found);
    if (drawer) {
        drawer->Release();
        m_LineDrawerPool.push_back(drawer);
    }
}

void ExplorationMarchLineDrawerMgr::ClearAllLine()
{
    m_LineDrawerPool.clear();
    m_LineDrawers.clear();
    if (m_LineParentTans) {
        engine::Destroy(m_LineParentTans);
    }
    m_LineParentTans = nullptr;
}

Ref<PathLineDrawer> ExplorationMarchLineDrawerMgr::LineOf(int teamIndex) const
{
    const auto found = m_LineDrawers.find(teamIndex);
    return found == m_LineDrawers.end() ? Ref<PathLineDrawer>() : found->second;
}

} // namespace Q7::ScriptGame::Exploration
