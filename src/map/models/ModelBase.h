#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// A shown thing of the map and the engine object it owns. Models come from their kind's pool (`Require`) and go
/// back with `Release`; a caller that still holds one after releasing it holds a pooled model, never freed memory.
/// Main thread.
class ModelBase : public Object
{
public:
    /// Gives the model back to its pool.
    virtual void Release() = 0;
    /// Lets go of what the model holds; the base destroys its engine object.
    virtual void OnDestroy();
    virtual Vector3 scaling() const;
    virtual void SetActive(bool active);

    const Ref<Node>& gameObject() const { return mGameObject; }
    Ref<Node> transform() const { return mGameObject; }

protected:
    Ref<Node> mGameObject;
};

} // namespace QEL::Map
