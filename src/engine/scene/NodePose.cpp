// The position, rotation and scale of a Node.

#include "engine/scene/ITransformListener.h"
#include "engine/scene/Node.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

Vector3 Unscale(Vector3 value, Vector3 scale)
{
    const auto divide = [](float part, float factor) { return factor != 0 ? part / factor : 0; };
    return {divide(value.x, scale.x), divide(value.y, scale.y), divide(value.z, scale.z)};
}

/// Unlike the vectors' own equality, this has no tolerance.
bool Identical(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Identical(Quaternion a, Quaternion b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// Changes are marked with the epoch in which they came, on the node and up its ancestors. A node that carries the
/// current epoch has ancestors that carry it too, so a mark stops at the first of those and a node that changes
/// again and again in one epoch pays one look at its own mark. Reading a mark that carries the current epoch begins
/// the next one, so that every later change marks its way up once more. Jobs over nodes mark from other threads.
std::atomic<std::uint32_t> g_ChangeEpoch{1};

} // namespace

void Node::NoteChange()
{
    const std::uint32_t epoch = g_ChangeEpoch.load(std::memory_order_relaxed);
    for (const Node* node = this; node && node->m_ChangedIn.load(std::memory_order_relaxed) != epoch;
         node = node->m_Parent) {
        node->m_ChangedIn.store(epoch, std::memory_order_relaxed);
    }
}

std::uint32_t Node::SubtreeChanges() const
{
    SyncTransformJobs();
    const std::uint32_t mark = m_ChangedIn.load(std::memory_order_relaxed);
    if (const std::uint32_t epoch = g_ChangeEpoch.load(std::memory_order_relaxed); mark == epoch) {
        g_ChangeEpoch.store(epoch + 1, std::memory_order_relaxed);
    }
    return mark;
}

void Node::SetLocalPosition(Vector3 position)
{
    SyncTransformJobs();
    if (Identical(std::exchange(m_LocalPosition, position), position)) {
        return;
    }
    InvalidatePose();
    NoteChange();
    if (m_TransformListener) {
        m_TransformListener->OnLocalPositionChanged();
    }
}

void Node::SetLocalRotation(Quaternion rotation)
{
    SyncTransformJobs();
    const Quaternion normalized = rotation.Normalized();
    if (!Identical(std::exchange(m_LocalRotation, normalized), normalized)) {
        InvalidatePose();
        NoteChange();
    }
}

void Node::SetLocalScale(Vector3 scale)
{
    SyncTransformJobs();
    if (!Identical(std::exchange(m_LocalScale, scale), scale)) {
        InvalidatePose();
        NoteChange();
    }
}

Vector3 Node::LossyScale() const
{
    SyncTransformJobs();
    return m_Parent ? Vector3::Scale(m_Parent->LossyScale(), m_LocalScale) : m_LocalScale;
}

void Node::SetPosition(Vector3 position)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quaternion rotation)
{
    SetLocalRotation(m_Parent ? m_Parent->Rotation().Inverse() * rotation : rotation);
}

void Node::SetForward(Vector3 direction, Vector3 up)
{
    if (direction != Vector3::Zero) {
        SetRotation(Quaternion::LookRotation(direction, up));
    }
}

void Node::RefreshPose() const
{
    if (m_PoseStale.exchange(false, std::memory_order_relaxed)) {
        const Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_LocalToWorld = m_Parent ? m_Parent->LocalToWorld() * local : local;
        m_Rotation = m_Parent ? m_Parent->m_Rotation * m_LocalRotation : m_LocalRotation;
        ++m_PoseVersion;
    }
}

Vector3 Node::InverseTransformPoint(Vector3 world) const
{
    SyncTransformJobs();
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    return Unscale(m_LocalRotation.Inverse() * (inParent - m_LocalPosition), m_LocalScale);
}

const Matrix4x4& Node::WorldToLocal() const
{
    const std::uint32_t version = PoseVersion();
    if (!m_WorldToLocal) {
        m_WorldToLocal = std::make_unique<InversePose>();
    } else if (m_WorldToLocal->Version == version) {
        return m_WorldToLocal->Matrix;
    }
    // Unscaled, unrotated and moved back, the steps of InverseTransformPoint in one matrix.
    Matrix4x4 local = Matrix4x4::Rotate(m_LocalRotation.Inverse());
    const std::array<float, 3> scale{m_LocalScale.x, m_LocalScale.y, m_LocalScale.z};
    for (int row = 0; row < 3; ++row) {
        const float factor = scale.at(row);
        for (int column = 0; column < 3; ++column) {
            local(row, column) = factor != 0 ? local(row, column) / factor : 0;
        }
    }
    const Vector3 back = local.MultiplyVector(m_LocalPosition);
    local(0, 3) = -back.x;
    local(1, 3) = -back.y;
    local(2, 3) = -back.z;
    m_WorldToLocal->Matrix = m_Parent ? local * m_Parent->WorldToLocal() : local;
    m_WorldToLocal->Version = version;
    return m_WorldToLocal->Matrix;
}

Vector3 Node::InverseTransformVector(Vector3 world) const
{
    SyncTransformJobs();
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformVector(world) : world;
    return Unscale(m_LocalRotation.Inverse() * inParent, m_LocalScale);
}

// The descendants of a stale node are stale already, so moving a node again before anyone looks costs nothing.
void Node::InvalidatePose()
{
    // Looked at before it is exchanged: a node that is stale already has stale descendants, and a locked exchange
    // would wait for every store before it, once for each of the thousands of nodes that a job moves.
    if (!m_PoseStale.load(std::memory_order_relaxed) && !m_PoseStale.exchange(true, std::memory_order_relaxed)) {
        // A node whose pose was read since it last moved: what was worked out from that pose is told once.
        if (m_KeptRenderers != 0) {
            TellRenderScene();
        }
        for (const Ptr<Node>& child : m_Children) {
            child->InvalidatePose();
        }
    }
}

} // namespace engine
