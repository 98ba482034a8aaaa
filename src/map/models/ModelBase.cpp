/*
 * Default behaviour for models that own their engine object outright: it is destroyed, not pooled,
 * and a model without one reports unit scale.
 */
#include "map/models/ModelBase.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

void ModelBase::OnDestroy()
{
    if (mGameObject) {
        Destroy(mGameObject);
    }
    mGameObject = nullptr;
}

Vector3 ModelBase::scaling() const
{
    return mGameObject ? mGameObject->LocalScale() : Vector3::One;
}

void ModelBase::SetActive(bool active)
{
    if (mGameObject) {
        mGameObject->SetActive(active);
    }
}

} // namespace QEL::Map
