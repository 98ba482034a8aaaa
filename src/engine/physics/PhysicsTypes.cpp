/*
 * Describes the colliders, the rigid body and the spring joint to the reflection registry: the
 * names of their fields, the parent of each type, and what a body or joint needs in order to work.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine {

void RegisterPhysicsTypes()
{
    // Has no fields of its own; it stands as the parent that the three solid shapes name.
    Reflect<Collider, Component>("Collider");
    Reflect<BoxCollider, Collider>("BoxCollider")
        .Field("Size", &BoxCollider::Size)
        .Field("Center", &BoxCollider::Center);
    Reflect<SphereCollider, Collider>("SphereCollider")
        .Field("Radius", &SphereCollider::Radius)
        .Field("Center", &SphereCollider::Center);
    // The field is called Mesh here, while the member is SharedMesh.
    Reflect<MeshCollider, Collider>("MeshCollider").Field("Mesh", &MeshCollider::SharedMesh);
    // Its parent is Component, not Collider, so the 3D queries do not find it.
    Reflect<BoxCollider2D, Component>("BoxCollider2D")
        .Field("Size", &BoxCollider2D::Size)
        .Field("Offset", &BoxCollider2D::Offset);
    // Only settings are listed, not the running velocities. The mass must be positive because
    // forces and impulses are divided by it.
    Reflect<RigidBody, Component>("RigidBody")
        .Field("Mass", &RigidBody::Mass)
        .Field("Drag", &RigidBody::Drag)
        .Field("AngularDrag", &RigidBody::AngularDrag)
        .Field("UseGravity", &RigidBody::UseGravity)
        .Field("IsKinematic", &RigidBody::IsKinematic)
        .Field("CenterOfMass", &RigidBody::CenterOfMass)
        .Check([](const RigidBody& body) { return body.Mass > 0 ? "" : "Mass must be positive"; });
    // Its pulls act on a body, hence the one required beside it.
    Reflect<SpringJoint, Component>("SpringJoint")
        .Field("ConnectedBody", &SpringJoint::ConnectedBody)
        .Field("Anchor", &SpringJoint::Anchor)
        .Field("ConnectedAnchor", &SpringJoint::ConnectedAnchor)
        .Field("Spring", &SpringJoint::Spring)
        .Field("Damper", &SpringJoint::Damper)
        .Field("MassScale", &SpringJoint::MassScale)
        .Field("ConnectedMassScale", &SpringJoint::ConnectedMassScale)
        .Requires<RigidBody>();
}

} // namespace engine
