#pragma once

#include "base/math/Quaternion.h"
#include "map/models/ModelBase.h"

#include <string>

namespace QEL::Map {

class Map;
class ModelLODGroup;

/// One member or the leader of a detail-level group. A member shows nothing at the level where its group combines
/// into the leader's object, but keeps its placement. Main thread.
class GroupLODModel final : public ModelBase
{
public:
    static Ptr<GroupLODModel> Require(const Ref<Map>& map, int32_t modelTemplateID, int32_t lod,
                                      const Ptr<ModelLODGroup>& group, bool isLeader, Vector3 position, Vector3 scale,
                                      Quaternion rotation);

    void Init(const Ref<Map>& map, std::string prefabPath, int32_t lod, const Ptr<ModelLODGroup>& group, bool isLeader,
              Vector3 position, Vector3 scale, Quaternion rotation);
    Vector3 scaling() const override;
    void OnDestroy() override;
    void Release() override;

    Vector3 position() const { return mPosition; }
    Quaternion rotation() const { return mRotation; }

private:
    Ref<Map> mMap;
    std::string mPrefabPath;
    bool mIsGroupLeader = false;
    Vector3 mPosition;
    Vector3 mScaling = Vector3::One;
    Quaternion mRotation = Quaternion::Identity;
};

} // namespace QEL::Map
