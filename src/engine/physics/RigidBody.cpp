/*
 * Integrates a rigid body through Accelerate and Move, which Physics::Step calls around the pulls
 * of the joints. Forces gather until Accelerate spends them; impulses change the velocities at
 * once. Between the two calls the body holds a copy of its pose, valid only while its node stands
 * still, so Move must drop it before anything else. Bodies that stay still fall asleep and skip
 * the work until a force, a velocity or a moved node wakes them.
 */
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
// Keeps TurnFrom from dividing by zero or nearly so for thin or tiny shapes.
constexpr float kLeastInertia = 0.01f;
/// Slower than this, in metres and radians a second, a body counts as still.
constexpr float kStillSpeed = 0.001f;
constexpr float kStillTurn = 0.001f;

bool IsZero(Vector3 value)
{
    return value.x == 0 && value.y == 0 && value.z == 0;
}

} // namespace

Vector3 RigidBody::WorldCenterOfMass() const
{
    return GetNode()->Position() + GetNode()->Rotation() * CenterOfMass;
}

Vector3 RigidBody::GetPointVelocity(Vector3 point) const
{
    return Velocity + Vector3::Cross(AngularVelocity, point - Center());
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 point)
{
    m_Force += force;
    // The lever runs from the centre of mass, so a force through that centre causes no turn.
    m_Torque += Vector3::Cross(point - WorldCenterOfMass(), force);
}

void RigidBody::OnEnable()
{
    WakeUp();
    // Being static, this subscribes once, when the first body is enabled, and that one callback
    // steps all bodies.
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
    m_HasStepPose = false;
    std::erase(EnabledList<RigidBody>(), this);
}

bool RigidBody::IsFixed() const
{
    // The negated comparison also catches a mass that is not a number, so the divisions by Mass
    // behind this test are sound.
    return IsKinematic || !(Mass > 0) || !IsActiveAndEnabled();
}

void RigidBody::MeasureInertia()
{
    if (const Ref<Collider> collider = GetNode()->GetComponent<Collider>()) {
        const Vector3 size =
            collider->WorldBounds().Transformed(Matrix4x4::Rotate(GetNode()->Rotation().Inverse())).Size();
        const Vector3 sqr = Vector3::Scale(size, size);
        // The inertia of a solid box per unit of mass. Size (1, 2, 3) gives 13/12, 10/12 and 5/12:
        // it turns most easily about its longest axis.
        m_UnitInertia =
            Vector3::Max(Vector3(sqr.y + sqr.z, sqr.x + sqr.z, sqr.x + sqr.y) / 12, Vector3::One * kLeastInertia);
    }
}

Quaternion RigidBody::Turn() const
{
    return m_HasStepPose ? m_StepRotation : GetNode()->Rotation();
}

Quaternion RigidBody::Unturn() const
{
    return m_HasStepPose ? m_StepInverse : GetNode()->Rotation().Inverse();
}

Vector3 RigidBody::TurnFrom(Vector3 angularImpulse) const
{
    // Into the body's axes, where inertia is one number per axis, and then back to the world's.
    const Vector3 local = Unturn() * angularImpulse / Mass;
    return Turn() * Vector3(local.x / m_UnitInertia.x, local.y / m_UnitInertia.y, local.z / m_UnitInertia.z);
}

// The speed that a unit impulse at the point adds there along a unit direction. With mass 2 and a
// point at the centre it is 0.5; a lever adds to it. A fixed body yields 0, as if infinitely
// heavy.
float RigidBody::Mobility(Vector3 point, Vector3 direction) const
{
    if (IsFixed()) {
        return 0;
    }
    const Vector3 lever = Vector3::Cross(point - Center(), direction);
    return 1 / Mass + Vector3::Dot(lever, TurnFrom(lever));
}

void RigidBody::ApplyImpulse(Vector3 impulse, Vector3 point)
{
    if (!IsFixed()) {
        Velocity += impulse / Mass;
        AngularVelocity += TurnFrom(Vector3::Cross(point - Center(), impulse));
    }
}

void RigidBody::Accelerate(float deltaTime)
{
    // Taken before the test for fixed bodies, so that forces on those do not pile up and burst out
    // later.
    const Vector3 force = std::exchange(m_Force, {});
    const Vector3 torque = std::exchange(m_Torque, {});
    if (IsFixed()) {
        Velocity = AngularVelocity = Vector3::Zero;
        return;
    }
    if (IsSleeping()) {
        // A sleeper stays asleep only if nothing acted on it and its node has not been moved since
        // it fell asleep.
        if (IsZero(force) && IsZero(torque) && IsZero(Velocity) && IsZero(AngularVelocity) &&
            GetNode()->PoseVersion() == m_SleepPose) {
            // It takes no pose for the step: nothing moves its node before the step's end, so a pull of a waking
            // neighbour reads the same pose from the node.
            return;
        }
        WakeUp();
    }
    // Until it moves at the end of the step, its node stands still.
    m_StepRotation = GetNode()->Rotation();
    m_StepInverse = m_StepRotation.Inverse();
    m_StepCenter = GetNode()->Position() + m_StepRotation * CenterOfMass;
    m_HasStepPose = true;
    Velocity += (force / Mass + (UseGravity ? Physics::kGravity : Vector3::Zero)) * deltaTime;
    // Clamped so that strong drag stops the body instead of reversing it: Drag 60 over 0.02
    // seconds would give -0.2.
    Velocity *= Clamp01(1 - Drag * deltaTime);
    AngularVelocity += TurnFrom(torque * deltaTime);
    AngularVelocity *= Clamp01(1 - AngularDrag * deltaTime);
}

void RigidBody::Move(float deltaTime)
{
    m_HasStepPose = false;
    if (IsFixed()) {
        WakeUp();
        return;
    }
    const bool still =
        Velocity.SqrMagnitude() < kStillSpeed * kStillSpeed && AngularVelocity.SqrMagnitude() < kStillTurn * kStillTurn;
    if (IsSleeping()) {
        if (still) {
            // The pulls of waking neighbours were too weak to stir it.
            Velocity = AngularVelocity = Vector3::Zero;
            return;
        }
        WakeUp();
    }
    AngularVelocity = Vector3::ClampMagnitude(AngularVelocity, kFastestTurn);
    // The angle is in degrees: the fastest turn, 7 radians a second, makes 0.14 radians or about 8
    // degrees in 0.02 seconds.
    const Quaternion turn = Quaternion::AngleAxis(AngularVelocity.Magnitude() * deltaTime * kRadToDeg, AngularVelocity);
    const Quaternion before = GetNode()->Rotation();
    // The body turns about its centre of mass, so that centre moves first and the node's position
    // is worked back from it.
    const Vector3 center = GetNode()->Position() + before * CenterOfMass + Velocity * deltaTime;
    // Normalised because rounding would otherwise build up over many steps.
    const Quaternion rotation = (turn * before).Normalized();
    GetNode()->SetRotation(rotation);
    GetNode()->SetPosition(center - rotation * CenterOfMass);
    m_StillSteps = still ? m_StillSteps + 1 : 0;
    if (IsSleeping()) {
        Velocity = AngularVelocity = Vector3::Zero;
        // Read after the node's last move here; an earlier version number would wake the body at
        // the next step.
        m_SleepPose = GetNode()->PoseVersion();
    }
}

} // namespace engine
