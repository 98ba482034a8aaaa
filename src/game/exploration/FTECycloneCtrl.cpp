/*
 * Stages a cyclone in steps under one root node. InitCyclone finds or makes the root and loads the
 * line, SetCyclone adds what lies between the last reached stage and the new one, and Dispose
 * destroys the root. Models, route and the check for earlier stages all count from m_LastStage.
 * InitCyclone has to come first, since SetCyclone does nothing without a root.
 */
#include "game/exploration/FTECycloneCtrl.h"

#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "game/exploration/PathLineDrawer.h"
#include "game/storm/CycloneConfig.h"
#include "script/camera/CameraMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Exploration {
namespace {

constexpr float kCameraTime = 0.2F;

// Stages count from 1, so stage 1 reads element 0; a stage outside the configured list gives the
// zero vector.
Vector3 StagePosition(int stage)
{
    const std::vector<Vector3>& stages = QEL::SingletonConfig<Cyclone::CycloneConfig>::OrDefaults().FTECycloneStage;
    return stage >= 1 && stage <= static_cast<int>(stages.size()) ? stages[static_cast<size_t>(stage - 1)]
                                                                  : Vector3::Zero;
}

Ref<Node> Instance(int32_t key, QEL::DisplayKeyType type)
{
    return QEL::ResourceMgr::LoadGameObject(QEL::ToDisplayKeyAssetPath(key, type));
}

} // namespace

void FTECycloneCtrl::InitCyclone()
{
    m_CycloneRoot = engine::SceneManager::FindActive(RootName);
    if (!m_CycloneRoot) {
        m_CycloneRoot = Node::Create(RootName);
    }
    m_CycloneRoot->SetPosition(Vector3::Zero);
    m_LineGo = Instance(m_CyclineLineKey, QEL::DisplayKeyType::Other);
    if (m_LineGo) {
        m_LineGo->SetParent(m_CycloneRoot, false);
        m_PathLineDrawer = m_LineGo->GetComponentInChildren<PathLineDrawer>(true);
        if (m_PathLineDrawer) {
            // Disabled stands for "route not yet drawn": SetCyclone tests it to create the line
            // once.
            m_PathLineDrawer->SetEnabled(false);
        }
    }
}

// The stage must not exceed kStageCount, because it indexes m_CycloneKey.
void FTECycloneCtrl::SetCyclone(int stageIndex)
{
    if (stageIndex <= m_LastStage || !m_CycloneRoot) {
        return;
    }
    const auto place = [this](int32_t key, int stage) {
        const Ref<Node> model = Instance(key, QEL::DisplayKeyType::Prefab);
        if (model) {
            model->SetParent(m_CycloneRoot, false);
            model->SetPosition(StagePosition(stage));
        }
        return model;
    };
    // Key 0 is the model of a passed stage, so the model that was newest is swapped for it at the
    // same place.
    if (m_LastCyclone) {
        engine::Destroy(m_LastCyclone);
        m_LastCyclone = nullptr;
        place(m_CycloneKey[0], m_LastStage);
    }
    // Going from stage 1 to 3 puts key 0 at stage 2 and key 3 at stage 3.
    for (int i = m_LastStage; i < stageIndex; ++i) {
        const bool isNewest = i == stageIndex - 1;
        const Ref<Node> model =
            place(isNewest ? m_CycloneKey[static_cast<size_t>(stageIndex)] : m_CycloneKey[0], i + 1);
        if (isNewest) {
            m_LastCyclone = model;
        }
    }
    if (stageIndex > 1 && m_PathLineDrawer) {
        if (!m_PathLineDrawer->Enabled()) {
            m_PathLineDrawer->SetEnabled(true);
            m_PathLineDrawer->CreatePathLine({StagePosition(1), StagePosition(2)});
            if (const Ref<Node> root = m_PathLineDrawer->RootTran()) {
                root->SetParent(m_CycloneRoot, true);
            }
        }
        // The line starts with points 1 and 2, hence the floor of 2: from stage 1 to 4 this adds
        // points 3 and 4, from 3 to 4 just point 4.
        for (int j = std::max(m_LastStage, 2); j < stageIndex; ++j) {
            m_PathLineDrawer->AddPoint(StagePosition(j + 1));
        }
    }
    CameraMgr::I().SwitchStartFocusOnByPos(StagePosition(stageIndex), kCameraTime);
    m_LastStage = stageIndex;
}

void FTECycloneCtrl::HideCyclone()
{
    // Scaling to zero hides the models but leaves the nodes for Dispose to destroy.
    if (m_CycloneRoot) {
        m_CycloneRoot->SetLocalScale(Vector3::Zero);
    }
}

void FTECycloneCtrl::Dispose()
{
    if (m_CycloneRoot) {
        engine::Destroy(m_CycloneRoot);
    }
    m_CycloneRoot = nullptr;
    m_LineGo = nullptr;
    m_PathLineDrawer = nullptr;
    m_LastCyclone = nullptr;
}

} // namespace Q7::ScriptGame::Exploration
