#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL::Map {

class ModelTemplate;

/// One object of a layer, as the map engine reads it. What an object does not have reads as nothing.
class IMapObjectData
{
public:
    virtual ~IMapObjectData() = default;
    virtual int32_t GetEntityID() const = 0;
    virtual Ptr<ModelTemplate> GetModelTemplate() const { return nullptr; }
    virtual int32_t GetModelTemplateID() const { return 0; }
    /// Its model's engine object is ready.
    virtual void OnInit(const Ref<Node>& /*obj*/) {}
    virtual std::string GetAssetPath(int32_t /*lod*/) const { return {}; }
    /// On the ground: (minimum x, minimum z, width, height).
    virtual Rect GetWorldBounds() const = 0;
    virtual Vector3 GetPosition() const { return Vector3::Zero; }
    virtual Vector3 GetScale() const { return Vector3::One; }
    virtual Quaternion GetRotation() const { return Quaternion::Identity; }
    virtual void SetScale(Vector3 /*scale*/) {}
    virtual bool IsObjActive() const { return false; }
    /// True when the state changed.
    virtual bool SetObjActive(bool /*active*/) { return false; }
    virtual bool HasFlag(uint32_t /*flag*/) const { return false; }
    virtual int32_t GetModelLODGroupID() const { return 0; }
};

} // namespace QEL::Map
