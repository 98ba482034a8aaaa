/*
 * Picks out the map's cameras once, at construction, and then treats them as a group. Values are
 * read from the first camera, while setters write to every one that is present, so the cameras
 * share their lens settings once set here. Without cameras the getters shown return 0 or a zero
 * vector and the setters change nothing.
 */
#include "map/camera/MapCameras.h"

#include "core/log/D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace QEL::Map {
namespace {

// Looks one level deep only; a node of that name further down is not found.
Ref<Node> DirectChild(const Ref<Node>& parent, std::string_view name)
{
    for (const Ptr<Node>& child : parent->Children()) {
        if (child && child->Name == name) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

MapCameras::MapCameras(const Ref<Node>& mapCameraRoot, bool sceneView)
{
    if (!mapCameraRoot) {
        return;
    }
    // In this mode the root itself is the container and may carry the camera, so its children are
    // not searched.
    if (sceneView) {
        mCameraContainerObject = mapCameraRoot;
        if (const Ref<Camera> camera = mapCameraRoot->GetComponent<Camera>()) {
            mCameras.push_back(camera);
        }
        return;
    }
    // An active "MainCamera" takes precedence; an inactive one is passed over in favour of
    // "MapCameraContainer".
    if (const Ref<Node> main = DirectChild(mapCameraRoot, "MainCamera"); main && main->ActiveSelf()) {
        mCameraContainerObject = main;
        if (const Ref<Camera> camera = main->GetComponent<Camera>()) {
            mCameras.push_back(camera);
        }
        return;
    }
    if (const Ref<Node> container = DirectChild(mapCameraRoot, "MapCameraContainer")) {
        mCameraContainerObject = container;
        mCameras = container->GetComponentsInChildren<Camera>(true);
    }
}

Ref<Camera> MapCameras::firstCamera() const
{
    return mCameras.empty() ? nullptr : mCameras.front();
}

float MapCameras::fieldOfView() const
{
    const Ref<Camera> camera = firstCamera();
    return camera ? camera->FieldOfView : 0;
}

void MapCameras::SetFieldOfView(float degrees)
{
    for (const Ref<Camera>& camera : mCameras) {
        if (camera) {
            camera->FieldOfView = degrees;
        }
    }
}

void MapCameras::SetOrthographicSize(float size)
{
    // Exactly 0 is replaced by 0.1, because a view of no height cannot be projected.
    if (size == 0) {
        size = 0.1f;
        D::Error("orthographicSize={0}", size);
    }
    for (const Ref<Camera>& camera : mCameras) {
        if (camera) {
            camera->OrthographicSize = size;
        }
    }
}

float MapCameras::nearClipPlane() const
{
    const Ref<Camera> camera = firstCamera();
    return camera ? camera->NearClipPlane : 0;
}

void MapCameras::SetNearClipPlane(float distance)
{
    // Equal near and far planes leave no depth to project, so the new distance is moved by 0.1.
    // The comparison uses the first camera's far plane.
    if (distance == farClipPlane()) {
        D::Error("farClipPlane={0},nearClipPlane={1}", farClipPlane(), distance);
        distance += 0.1f;
    }
    for (const Ref<Camera>& camera : mCameras) {
        if (camera) {
            camera->NearClipPlane = distance;
        }
    }
}

float MapCameras::farClipPlane() const
{
    const Ref<Camera> camera = firstCamera();
    return camera ? camera->FarClipPlane : 0;
}

void MapCameras::SetFarClipPlane(float distance)
{
    // The same rule from the other side: with a near plane of 0.5, a far distance of 0.5 becomes
    // 0.6.
    if (distance == nearClipPlane()) {
        D::Error("nearClipPlane={0},farClipPlane={1}", nearClipPlane(), distance);
        distance += 0.1f;
    }
    for (const Ref<Camera>& camera : mCameras) {
        if (camera) {
            camera->FarClipPlane = distance;
        }
    }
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
