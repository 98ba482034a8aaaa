/*
 * ManualUpdate takes the active virtual camera, lets it aim, and copies the pose and lens values
 * to this node and its Camera; with no active camera everything stays as it was.
 */
#include "engine/rig/CameraBrain.h"

#include "engine/render/Camera.h"
#include "engine/rig/Impulse.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"

namespace engine {

Ref<Camera> CameraBrain::OutputCamera() const
{
    return GetNode()->GetComponent<Camera>();
}

Ref<VirtualCamera> CameraBrain::ActiveCamera() const
{
    return m_TakenBy ? m_TakenBy : VirtualCamera::Foremost();
}

void CameraBrain::ManualUpdate()
{
    const Ref<VirtualCamera> active = ActiveCamera();
    if (!active) {
        return;
    }
    const CameraPose pose = active->Aim();
    const Ref<ImpulseListener> listener = active->GetNode()->GetComponent<ImpulseListener>();
    // The shake goes into the output position only. The virtual camera's node keeps its unshaken
    // pose, so offsets don't add up from frame to frame.
    GetNode()->SetPosition(pose.Position + (listener ? listener->Offset() : Vector3::Zero));
    GetNode()->SetRotation(pose.Rotation);
    if (const Ref<Camera> output = OutputCamera()) {
        output->FieldOfView = active->FieldOfView;
        output->NearClipPlane = active->NearClipPlane;
        output->FarClipPlane = active->FarClipPlane;
    }
}

} // namespace engine
