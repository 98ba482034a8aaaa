/*
 * Registers the rig's enum and component types with the reflection system, pairing each name with
 * a member pointer or enum value. The names are plain strings, so renaming a member in C++ leaves
 * its registered name unchanged.
 */
#include "engine/rig/RigTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/Impulse.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"

namespace engine {

void RegisterRigTypes()
{
    using enum ImpulseShape;
    ReflectEnum<ImpulseShape>(
        "ImpulseShape",
        {{"Custom", Custom}, {"Recoil", Recoil}, {"Bump", Bump}, {"Explosion", Explosion}, {"Rumble", Rumble}});
    // No fields are listed, since the brain's one member is set at run time through TakeOver. The
    // required Camera is the one that OutputCamera looks up on the same node.
    Reflect<CameraBrain, Component>("CameraBrain").Requires<Camera>();
    Reflect<VirtualCamera, Component>("VirtualCamera")
        .Field("FieldOfView", &VirtualCamera::FieldOfView)
        .Field("Priority", &VirtualCamera::Priority)
        .Field("NearClipPlane", &VirtualCamera::NearClipPlane)
        .Field("FarClipPlane", &VirtualCamera::FarClipPlane)
        .Field("LookAt", &VirtualCamera::LookAt);
    Reflect<ImpulseSource, Component>("ImpulseSource")
        .Field("Shape", &ImpulseSource::Shape)
        .Field("Channel", &ImpulseSource::Channel)
        .Field("CustomCurve", &ImpulseSource::CustomCurve)
        .Field("Duration", &ImpulseSource::Duration)
        .Field("DefaultVelocity", &ImpulseSource::DefaultVelocity);
    Reflect<ImpulseListener, Component>("ImpulseListener")
        .Field("ChannelMask", &ImpulseListener::ChannelMask)
        .Field("Gain", &ImpulseListener::Gain);
}

} // namespace engine
