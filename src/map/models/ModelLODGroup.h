#pragma once

#include "map/objects/BaseObject.h"

#include <vector>

namespace QEL::Map {

/// Models that show as one, through their leader's object, from one detail level on. Registered in its map.
class ModelLODGroup final : public BaseObject
{
public:
    ModelLODGroup(int32_t id, const Ref<Map>& map, int32_t lod, bool combineModels, int32_t leaderObjectID)
        : BaseObject(id, map), mLOD(lod), mCombineModels(combineModels), mLeaderObjectID(leaderObjectID)
    {}

    void OnDestroy() override {}

    int32_t lod() const { return mLOD; }
    bool combineModels() const { return mCombineModels; }
    int32_t leaderObjectID() const { return mLeaderObjectID; }

private:
    int32_t mLOD = -1;
    bool mCombineModels = false;
    int32_t mLeaderObjectID = 0;
};

/// The detail-level groups of one layer.
class ModelLODGroupManager
{
public:
    /// Appends a group that is not in the list yet.
    void AddGroup(const Ptr<ModelLODGroup>& group)
    {
        if (group && std::find(mGroups.begin(), mGroups.end(), group) == mGroups.end()) {
            mGroups.push_back(group);
        }
    }
    const std::vector<Ptr<ModelLODGroup>>& groups() const { return mGroups; }

private:
    std::vector<Ptr<ModelLODGroup>> mGroups;
};

} // namespace QEL::Map
