#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "engine/trees/BehaviourTree.h"
#include "script/Fwd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Q7::ScriptCore {

/// Loads behaviour trees, ticks the started ones once a frame, and tells their owners when they end. Tasks and finish
/// callbacks may start and stop any tree. Every load gives a fresh tree. Main thread only.
class BehaviorTreeMgr final : public SingletonActivableModule<BehaviorTreeMgr>
{
public:
    using Variables = std::vector<std::pair<std::string, TreeValue>>;
    /// Runs once, when the tree has ended or is stopped. The tree still counts as running meanwhile.
    using FinishCallback = Action<const Ptr<BehaviourTree>&>;

    void Init() override;
    /// Stops every tree.
    void DeInit() override;
    void SetActive(bool /*active*/) override {}

    /// The tree's id, or 0 when the asset does not load. Its first tick comes with the next `Tick`.
    std::int64_t Start(const std::string& path, const Variables& initVariableValue = {},
                       FinishCallback onEndCallBack = {});
    /// The same for a tree in the workers' folder.
    std::int64_t WorkerTreeStart(const std::string& treeName, const Variables& initVariableValue = {},
                                 FinishCallback onEndCallBack = {});
    /// Runs the finish callback, then aborts the tree, unless the callback has released it already. An unknown id, or
    /// one whose callback is running, is ignored.
    void Stop(std::int64_t treeId);
    bool IsFinish(std::int64_t treeId) const { return !m_RuningTree.contains(treeId); }
    Ptr<BehaviourTree> GetTree(std::int64_t treeId) const;
    /// Ticks every running tree once, then reports those that have ended. Trees started meanwhile wait for the next.
    void Tick();

    /// A tree for the caller to enable and tick; empty, after an error in the log, when the asset does not load.
    Ptr<BehaviourTree> LoadByPath(const std::string& path);
    /// Aborts what still runs of a tree that its owner is done with.
    void ReleaseTree(const Ptr<BehaviourTree>& tree);

private:
    struct Run
    {
        Ptr<BehaviourTree> Tree;
        FinishCallback OnFinish;
        /// While its callback runs; the tree still counts as running then.
        bool IsFinishing = false;
        /// Whether its owner released it meanwhile.
        bool IsReleased = false;
    };

    /// Reports the end and forgets the tree. False when the callback released it.
    bool Finish(std::int64_t treeId);

    OrderedMap<std::int64_t, Run> m_RuningTree;
};

} // namespace Q7::ScriptCore
