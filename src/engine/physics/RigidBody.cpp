#include "engine/physics/RigidBody.h"

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Node.h"

#include <utility>

namespace engine {
namespace {

constexpr float kFastestTurn = 7;
constexpr float kLeastInertia = 0.01f;

} // namespace

Vector3 RigidBody::WorldCenterOfMass() const
{
    return GetNode()->Position() + GetNode()->Rotation() * CenterOfMass;
}

Vector3 RigidBody::GetPointVelocity(Vector3 point) const
{
    return Velocity + Vector3::Cross(AngularVelocity, point - WorldCenterOfMass());
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 point)
{
    m_Force += force;
    m_Torque += Vector3::Cross(point - WorldCenterOfMass(), force);
}

void RigidBody::OnEnable()
{
    [[maybe_unused]] static const CallbackId stepping =
        FrameLoop::On(FramePhase::Physics).Add([] { Physics::Step(Time::kFixedDeltaTime); });
    EnabledList<RigidBody>().push_back(this);
}

void RigidBody::Start()
{
    MeasureInertia();
}

void RigidBody::OnDisable()
{
    std::erase(EnabledList<RigidBody>(), this);
}

bool RigidBody::IsFixed() const
{
    return IsKinematic || !(Mass > 0) || !IsActiveAndEnabled();
}

void RigidBody::MeasureInertia()
{
    if (const Ref<Collider> collider = GetNode()->GetComponent<Collider>()) {
        const Vector3 size =
            collider->WorldBounds().Transformed(Matrix4x4::Rotate(GetNode()->Rotation().Inverse())).Size();
        const Vector3 sqr = Vector3::Scale(size, size);
        m_UnitInertia =
            Vector3::Max(Vector3(sqr.y + sqr.z, sqr.x + sqr.z, sqr.x + sqr.y) / 12, Vector3::One * kLeastInertia);
    }
}

Vector3 RigidBody::TurnFrom(Vector3 angularImpulse) const
{
    const Quaternion rotation = GetNode()->Rotation();
    const Vector3 local = rotation.Inverse() * angularImpulse / Mass;
    return rotation * Vector3(local.x / m_UnitInertia.x, local.y / m_UnitInertia.y, local.z / m_UnitInertia.z);
}

float RigidBody::Mobility(Vector3 point, Vector3 direction) const
{
    if (IsFixed()) {
        return 0;
    }
    const Vector3 lever = Vector3::Cross(point - WorldCenterOfMass(), direction);
    return 1 / Mass + Vector3::Dot(lever, TurnFrom(lever));
}

void RigidBody::ApplyImpulse(Vector3 impulse, Vector3 point)
{
    if (!IsFixed()) {
        Velocity += impulse / Mass;
        AngularVelocity += TurnFrom(Vector3::Cross(point - WorldCenterOfMass(), impulse));
    }
}

void RigidBody::Accelerate(float deltaTime)
{
    const Vector3 force = std::exchange(m_Force, {});
    const Vector3 torque = std::exchange(m_Torque, {});
    if (IsFixed()) {
        Velocity = AngularVelocity = Vector3::Zero;
        return;
    }
    Velocity += (force / Mass + (UseGravity ? Physics::kGravity : Vector3::Zero)) * deltaTime;
    Velocity *= Clamp01(1 - Drag * deltaTime);
    AngularVelocity += TurnFrom(torque * deltaTime);
    AngularVelocity *= Clamp01(1 - AngularDrag * deltaTime);
}

void RigidBody::Move(float deltaTime)
{
    if (IsFixed()) {
        return;
    }
    AngularVelocity = Vector3::ClampMagnitude(AngularVelocity, kFastestTurn);
    const Quaternion turn = Quaternion::AngleAxis(AngularVelocity.Magnitude() * deltaTime * kRadToDeg, AngularVelocity);
    const Vector3 center = WorldCenterOfMass() + Velocity * deltaTime;
    const Quaternion rotation = (turn * GetNode()->Rotation()).Normalized();
    GetNode()->SetRotation(rotation);
    GetNode()->SetPosition(center - rotation * CenterOfMass);
}

} // namespace engine
