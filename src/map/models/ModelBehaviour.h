#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <cstdint>
#include <functional>

namespace QEL::Map {

/// Tells a model's owner, by the model's id, when the engine destroys the model's object. Main thread.
class ModelBehaviour final : public Component
{
public:
    void Init(int32_t modelID, std::function<void(int32_t)> onDestroy)
    {
        mModelID = modelID;
        mOnDestroy = std::move(onDestroy);
    }
    int32_t modelID() const { return mModelID; }
    void Save() {}

    void OnDestroy() override
    {
        if (mOnDestroy) {
            mOnDestroy(mModelID);
        }
    }

private:
    int32_t mModelID = 0;
    std::function<void(int32_t)> mOnDestroy;
};

} // namespace QEL::Map
