#include "map/camera/MapCameras.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

MapCameras::MapCameras(const Ref<Node>& container) : mContainer(container)
{
    if (container) {
        mCameras = container->GetComponentsInChildren<Camera>(true);
    }
}

Ref<Camera> MapCameras::firstCamera() const
{
    for (const Ref<Camera>& camera : mCameras) {
        if (camera) {
            return camera;
        }
    }
    return nullptr;
}

float MapCameras::fieldOfView() const
{
    const Ref<Camera> camera = firstCamera();
    return camera ? camera->FieldOfView : 0;
}

float MapCameras::nearClipPlane() const
{
    const Ref<Camera> camera = firstCamera();
    return camera ? camera->NearClipPlane : 0;
}

Vector3 MapCameras::ScreenToWorldPoint(Vector3 screenPos) const
{
    const Ref<Camera> camera = firstCamera();
    return camera ? camera->ScreenToWorldPoint(screenPos) : Vector3::Zero;
}

void MapCameras::SetEnabled(bool enabled)
{
    for (const Ref<Camera>& camera : mCameras) {
        if (camera) {
            camera->SetEnabled(enabled);
        }
    }
}

} // namespace QEL::Map
