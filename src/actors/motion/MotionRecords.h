#pragma once

#include "actors/Fwd.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptCore {

/// What a target starts from, and the free parameters of a motion function.
struct MotionData
{
    Vector3 StartPos;
    Quaternion StartRot = Quaternion::Identity;
    base::Vector4 CustomParam4f;
    /// Milliseconds of the server clock.
    std::int64_t StartTime = 0;
    std::int64_t Delay = 0;
};

/// A target's pose in one frame.
struct MotionFrame
{
    Vector3 Pos;
    Quaternion Rot = Quaternion::Identity;
    /// Milliseconds since the target's delay ran out; only function motions get it.
    std::int64_t Time = 0;
    /// Apply this frame.
    bool Dirty = false;
    /// The curve has reached its end.
    bool IsEnd = false;
};

struct MotionTarget
{
    Ref<Node> Transform;
    MotionData Data;
};

/// Processes `count` consecutive targets: data and frames side by side.
using MotionFunc = void (*)(int count, const MotionData* data, MotionFrame* frame);

struct AccessArrayAddResult
{
    bool ReAllocate = false;
    std::int32_t Capacity = 0;
};

/// The transforms of a set, each once, by index: the list that the transform jobs walk, and the two maps, which come
/// from the shared pools and go back to them on `Dispose`.
class TransformAccessArrayWrap
{
public:
    explicit TransformAccessArrayWrap(int cap = 1);
    TransformAccessArrayWrap(TransformAccessArrayWrap&&) = default;
    TransformAccessArrayWrap& operator=(TransformAccessArrayWrap&&) = default;
    ~TransformAccessArrayWrap() { Dispose(); }

    int Length() const { return static_cast<int>(Array.size()); }
    int Capacity() const { return m_Capacity; }
    /// False when the transform is there already.
    bool Add(const Ref<Node>& transform, AccessArrayAddResult& result);
    /// Moves the last entry into the freed place; false when the transform is absent.
    bool RemoveAtSwapBack(const Ref<Node>& transform, int& index);
    /// None for an unknown index.
    Ref<Node> Get(int index) const;
    void Dispose();

    std::vector<Ref<Node>> Array;

private:
    using TransformToIndex = std::unordered_map<Ref<Node>, int>;
    using IndexToTransform = std::unordered_map<int, Ref<Node>>;

    int m_Capacity;
    std::shared_ptr<TransformToIndex> m_TransformToIndex;
    std::shared_ptr<IndexToTransform> m_IndexToTransform;
};

/// The parallel arrays of one set: entry i of each belongs to one target.
class MotionJobData
{
public:
    MotionJobData(int cap, std::int64_t endTime);
    MotionJobData(MotionJobData&&) = default;
    MotionJobData& operator=(MotionJobData&&) = default;

    int Length() const { return Transforms.Length(); }
    /// False, adding nothing, when the transform is in the set already.
    bool Add(const Ref<Node>& transform, const MotionData& data, const MotionFrame& frame);
    bool RemoveAtSwapBack(const Ref<Node>& transform, int& index);
    void Dispose();

    TransformAccessArrayWrap Transforms;
    std::vector<MotionData> Data;
    std::vector<MotionFrame> Frame;
    /// Milliseconds; 0 or less is none.
    std::int64_t EndTime;
};

/// Builds targets at the moment of the call, so that a target starts from the pose it has when it is played.
MotionTarget MakeMotionTarget(const Ref<Node>& transform, std::int64_t delay, const base::Vector4& customParam4f);

/// The built-in motion functions.
struct MotionFunction
{
    /// Bobs floating things: (angular speed per second, amplitude, phase per unit of x + z, unused).
    static void BuoyancyFunc(int count, const MotionData* data, MotionFrame* frame);
    static constexpr MotionFunc Buoyancy = &BuoyancyFunc;
};

} // namespace Q7::ScriptCore
