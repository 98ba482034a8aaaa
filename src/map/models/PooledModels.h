#pragma once

#include "base/math/Quaternion.h"
#include "map/models/ModelBase.h"

#include <functional>
#include <string>

namespace QEL::Map {

class Map;

/// Makes an engine object for (asset path, level, position, scale, rotation).
using ModelRequireFunc = std::function<Ref<Node>(const std::string&, int32_t, Vector3, Vector3, Quaternion)>;
/// Takes back an engine object: (asset path, object, map).
using ModelReleaseFunc = std::function<void(const std::string&, const Ref<Node>&, const Ref<Map>&)>;

/// Nothing to show yet: the placement of an object whose asset has not loaded. Main thread.
class ModelPlaceholder final : public ModelBase
{
public:
    static Ptr<ModelPlaceholder> Require(Vector3 position, Vector3 scale, Quaternion rotation);

    void Init(Vector3 position, Vector3 scale, Quaternion rotation);
    Vector3 scaling() const override { return mScaling; }
    void Release() override;

    Vector3 position() const { return mPosition; }
    Quaternion rotation() const { return mRotation; }

private:
    Vector3 mPosition;
    Quaternion mRotation = Quaternion::Identity;
    Vector3 mScaling = Vector3::One;
};

/// The asset of one detail level, from a caller's functions or the map view's pool. Main thread.
class ReusableModel final : public ModelBase
{
public:
    static Ptr<ReusableModel> Require(const Ref<Map>& map, int32_t modelTemplateID, int32_t lod, Vector3 position,
                                      Vector3 scale, Quaternion rotation);
    static Ptr<ReusableModel> Require(const Ref<Map>& map, const std::string& prefabPath, int32_t lod, Vector3 position,
                                      Vector3 scale, Quaternion rotation, const ModelRequireFunc& requireFunc,
                                      ModelReleaseFunc releaseFunc);

    void OnDestroy() override;
    void Release() override;
    const std::string& prefabPath() const { return mPrefabPath; }

private:
    Ref<Map> mMap;
    std::string mPrefabPath;
    ModelReleaseFunc mReleaseObjectFunc;
};

/// One engine object that several users share, counted: it goes back at the last `Release`. Main thread.
class SharedModel final : public ModelBase
{
public:
    /// The count starts at 0: the caller adds the first user.
    static Ptr<SharedModel> Require(const Ref<Map>& map, const std::string& prefabPath, int32_t lod, Vector3 position,
                                    Vector3 scale, Quaternion rotation,
                                    std::function<void(const Ptr<SharedModel>&)> onRefCountBeZero,
                                    const ModelRequireFunc& requireFunc, ModelReleaseFunc releaseFunc);

    void IncRef() { ++mRefCount; }
    void DecRef();
    void Release() override { DecRef(); }
    void OnDestroy() override;
    const std::string& prefabPath() const { return mPrefabPath; }
    int32_t refCount() const { return mRefCount; }

private:
    Ref<Map> mMap;
    std::string mPrefabPath;
    int32_t mRefCount = 0;
    std::function<void(const Ptr<SharedModel>&)> mOnRefCountBeZero;
    ModelReleaseFunc mReleaseObjectFunc;
};

} // namespace QEL::Map
