#include "script/trees/BehaviorTreeMgr.h"

#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/trees/TreeAsset.h"
#include "script/common/IncrementalIdGenerator.h"
#include "script/settings/ClientConfig.h"

namespace Q7::ScriptCore {

void BehaviorTreeMgr::Init()
{
    FrameUpdateRegistry::I().RegisterUpdate(this, [this] { Tick(); });
}

void BehaviorTreeMgr::DeInit()
{
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    for (const std::int64_t id : m_RuningTree.Keys()) {
        Stop(id);
    }
    m_RuningTree.clear();
}

Ptr<BehaviourTree> BehaviorTreeMgr::LoadByPath(const std::string& path)
{
    const Ptr<TreeAsset> asset = ResourceMgr::LoadResource<TreeAsset>(path);
    if (!asset) {
        D::Error("Fail to load external behavior tree form {0}", path);
        return nullptr;
    }
    // A fresh tree each time, not one from a pool: a task may stop its own tree and start another within that tree's
    // tick, and a pooled tree handed out again there would be rebound under the tick still running it.
    return New<BehaviourTree>(*asset);
}

std::int64_t BehaviorTreeMgr::Start(const std::string& path, const Variables& initVariableValue,
                                    FinishCallback onEndCallBack)
{
    const Ptr<BehaviourTree> tree = LoadByPath(path);
    if (!tree) {
        return 0;
    }
    for (const auto& [name, value] : initVariableValue) {
        tree->SetVariable(name, value);
    }
    const std::int64_t id = IncrementalIdGenerator::I().GenId();
    m_RuningTree.insert_or_assign(id, Run{tree, std::move(onEndCallBack)});
    tree->Enable();
    return id;
}

std::int64_t BehaviorTreeMgr::WorkerTreeStart(const std::string& treeName, const Variables& initVariableValue,
                                              FinishCallback onEndCallBack)
{
    const Ptr<ClientConfig> config = SingletonConfig<ClientConfig>::I();
    const std::string root = config ? config->BehaviorTreeCfg.AssetRootPath : std::string();
    return Start(root + "/Worker/" + treeName + ".asset", initVariableValue, std::move(onEndCallBack));
}

Ptr<BehaviourTree> BehaviorTreeMgr::GetTree(std::int64_t treeId) const
{
    const Run* run = m_RuningTree.Find(treeId);
    return run ? run->Tree : nullptr;
}

void BehaviorTreeMgr::Stop(std::int64_t treeId)
{
    const Run* run = m_RuningTree.Find(treeId);
    if (!run || run->IsFinishing) {
        return;
    }
    const Ptr<BehaviourTree> tree = run->Tree;
    if (Finish(treeId)) {
        ReleaseTree(tree);
    }
}

bool BehaviorTreeMgr::Finish(std::int64_t treeId)
{
    Run& run = m_RuningTree.at(treeId);
    run.IsFinishing = true;
    const Ptr<BehaviourTree> tree = run.Tree;
    if (const FinishCallback callback = run.OnFinish) {
        try {
            callback(tree);
        } catch (...) {
            D::Exception("in the finish callback of a behaviour tree");
        }
    }
    // The callback may have started and stopped other trees, so look again.
    const Run* after = m_RuningTree.Find(treeId);
    const bool released = after && after->IsReleased;
    m_RuningTree.erase(treeId);
    return !released;
}

void BehaviorTreeMgr::ReleaseTree(const Ptr<BehaviourTree>& tree)
{
    if (!tree) {
        return;
    }
    for (auto& [id, run] : m_RuningTree) {
        if (run.Tree == tree && run.IsFinishing) {
            run.IsReleased = true;
        }
    }
    tree->Disable();
}

void BehaviorTreeMgr::Tick()
{
    // Tasks and callbacks start and stop trees during the walk, so it goes over the ids of this moment.
    std::vector<std::int64_t> finished;
    for (const std::int64_t id : m_RuningTree.Keys()) {
        const Run* run = m_RuningTree.Find(id);
        if (!run || run->IsFinishing) {
            continue;
        }
        const Ptr<BehaviourTree> tree = run->Tree;
        tree->Tick();
        if (tree->Status() != TaskStatus::Running) {
            finished.push_back(id);
        }
    }
    for (const std::int64_t id : finished) {
        if (const Run* run = m_RuningTree.Find(id); run && !run->IsFinishing) {
            Finish(id);
        }
    }
}

} // namespace Q7::ScriptCore
