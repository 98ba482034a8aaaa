/*
 * Keeps a set's targets in parallel arrays, where one index means the same target in transforms,
 * data and frames. `MotionJobData` asks the transform array first and changes its own arrays only
 * if that succeeds, which keeps them in step. Two dictionaries map transform to index and back, so
 * duplicates are refused and removal needs no search through the array. The rest builds targets
 * from a transform's present pose and supplies a motion function.
 */
#include "actors/motion/MotionRecords.h"

#include "actors/motion/MotionCurves.h"
#include "core/pool/Pool.h"

#include <cmath>
#include <utility>

namespace Q7::ScriptCore {

// The capacity is at least 1, because doubling 0 would never make room.
TransformAccessArrayWrap::TransformAccessArrayWrap(int cap)
    : m_Capacity(cap < 1 ? 1 : cap),
      m_TransformToIndex(QEL::Utility::DictionaryPool<Ref<Node>, int>::Get()),
      m_IndexToTransform(QEL::Utility::DictionaryPool<int, Ref<Node>>::Get())
{
    Array.reserve(m_Capacity);
}

bool TransformAccessArrayWrap::Add(const Ref<Node>& transform, AccessArrayAddResult& result)
{
    const int index = Length();
    // Inserting is also the duplicate test; on a refusal `result` is left as it was.
    if (!m_TransformToIndex->try_emplace(transform, index).second) {
        return false;
    }
    (*m_IndexToTransform)[index] = transform;
    result = {false, m_Capacity};
    // Tells the owner to grow its arrays as well: with capacity 4, the fifth target makes it 8.
    if (index == m_Capacity) {
        m_Capacity *= 2;
        Array.reserve(m_Capacity);
        result = {true, m_Capacity};
    }
    Array.push_back(transform);
    return true;
}

// Fills the gap with the last entry, so order is not kept: removing B from A, B, C, D leaves A, D,
// C and sets `index` to 1. When the transform is absent, `index` is untouched.
bool TransformAccessArrayWrap::RemoveAtSwapBack(const Ref<Node>& transform, int& index)
{
    const auto found = m_TransformToIndex->find(transform);
    if (found == m_TransformToIndex->end()) {
        return false;
    }
    index = found->second;
    m_TransformToIndex->erase(found);
    const int last = Length() - 1;
    Array[index] = Array[last];
    Array.pop_back();
    const Ref<Node> moved = (*m_IndexToTransform)[last];
    m_IndexToTransform->erase(last);
    // When the last entry is the one removed, writing it back would bring it into the dictionaries
    // again.
    if (index != last) {
        (*m_TransformToIndex)[moved] = index;
        (*m_IndexToTransform)[index] = moved;
    }
    return true;
}

Ref<Node> TransformAccessArrayWrap::Get(int index) const
{
    if (!m_IndexToTransform) {
        return {};
    }
    const auto found = m_IndexToTransform->find(index);
    return found == m_IndexToTransform->end() ? Ref<Node>() : found->second;
}

void TransformAccessArrayWrap::Dispose()
{
    Array.clear();
    if (m_TransformToIndex) {
        // The exchange leaves null behind, so a second call releases nothing. Adding or removing
        // needs the dictionaries and must not follow.
        QEL::Utility::DictionaryPool<Ref<Node>, int>::Release(std::exchange(m_TransformToIndex, nullptr));
    }
    if (m_IndexToTransform) {
        QEL::Utility::DictionaryPool<int, Ref<Node>>::Release(std::exchange(m_IndexToTransform, nullptr));
    }
}

MotionJobData::MotionJobData(int cap, std::int64_t endTime) : Transforms(cap), EndTime(endTime)
{
    Data.reserve(cap);
    Frame.reserve(cap);
}

bool MotionJobData::Add(const Ref<Node>& transform, const MotionData& data, const MotionFrame& frame)
{
    AccessArrayAddResult result;
    if (!Transforms.Add(transform, result)) {
        return false;
    }
    if (result.ReAllocate) {
        Data.reserve(result.Capacity);
        Frame.reserve(result.Capacity);
    }
    Data.push_back(data);
    Frame.push_back(frame);
    return true;
}

bool MotionJobData::RemoveAtSwapBack(const Ref<Node>& transform, int& index)
{
    if (!Transforms.RemoveAtSwapBack(transform, index)) {
        return false;
    }
    // Repeats the swap that the transforms have just made, at the same index.
    Data[index] = Data.back();
    Data.pop_back();
    Frame[index] = Frame.back();
    Frame.pop_back();
    return true;
}

void MotionJobData::Dispose()
{
    Transforms.Dispose();
    Data.clear();
    Frame.clear();
}

MotionTarget JobMotionUtil::MotionTarget(const Ref<Node>& transform, std::int64_t delay,
                                         const base::Vector4& customParam4f)
{
    // Inside this struct the name `MotionTarget` means the function, so the work is done in a free
    // function that can name the type.
    return MakeMotionTarget(transform, delay, customParam4f);
}

MotionTarget MakeMotionTarget(const Ref<Node>& transform, std::int64_t delay, const base::Vector4& customParam4f)
{
    MotionTarget target;
    target.Transform = transform;
    // The pose is taken now, so a transform that moves during its delay still starts a curve from
    // here. Without a transform the start pose keeps its defaults.
    if (transform) {
        target.Data.StartPos = transform->LocalPosition();
        target.Data.StartRot = transform->LocalRotation();
    }
    target.Data.CustomParam4f = customParam4f;
    target.Data.Delay = delay;
    return target;
}

void MotionFunction::BuoyancyFunc(int count, const MotionData* data, MotionFrame* frame)
{
    for (int i = 0; i < count; ++i) {
        // The delay is taken as it stands, on top of the fetch's own subtraction of it.
        const float t = static_cast<float>(frame[i].Time) / 1000.0f - static_cast<float>(data[i].Delay);
        if (t < 0) {
            // `Dirty` stays off, as the fetch left it, so the transform is not written.
            continue;
        }
        const base::Vector4& c = data[i].CustomParam4f;
        // Height is worked out from the start height, so nothing adds up over frames. With Delay
        // 0, Time 1500 and parameters x = 1, y = 0.5, z = 0, it is the start height plus 0.5 *
        // sin(1.5), about 0.5. A non-zero z shifts the phase with the live position, so targets in
        // different places bob out of step.
        frame[i].Pos.y = data[i].StartPos.y + c.y * std::sin(t * c.x + c.z * (frame[i].Pos.x + frame[i].Pos.z));
        frame[i].Dirty = true;
    }
}

} // namespace Q7::ScriptCore
