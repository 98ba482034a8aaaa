/*
 * Enabled virtual cameras stand in a shared list in the order they were enabled; Foremost searches
 * it, and Aim works out a camera's pose.
 */
#include "engine/rig/VirtualCamera.h"

#include "engine/scene/EnabledList.h"
#include "engine/scene/Node.h"

namespace engine {

Ref<VirtualCamera> VirtualCamera::Foremost()
{
    VirtualCamera* foremost = nullptr;
    for (VirtualCamera* camera : EnabledList<VirtualCamera>()) {
        // Using >= lets a later entry win a tie, which depends on OnEnable appending at the end.
        if (!foremost || camera->Priority >= foremost->Priority) {
            foremost = camera;
        }
    }
    return foremost;
}

CameraPose VirtualCamera::Aim()
{
    Node& node = *GetNode();
    if (LookAt) {
        node.LookAt(LookAt->Position());
    }
    CameraPose pose{node.Position(), node.Rotation()};
    for (const Ref<ICameraExtension>& extension : node.GetComponents<ICameraExtension>()) {
        extension->OnAfterAim(pose);
        // Written back after each extension, so that the next one finds the corrected pose on the
        // node too.
        node.SetPosition(pose.Position);
        node.SetRotation(pose.Rotation);
    }
    return pose;
}

void VirtualCamera::OnEnable()
{
    EnabledList<VirtualCamera>().push_back(this);
}

void VirtualCamera::OnDisable()
{
    std::erase(EnabledList<VirtualCamera>(), this);
}

} // namespace engine
