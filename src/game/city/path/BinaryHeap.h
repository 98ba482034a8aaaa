#pragma once

#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Q7::ScriptGame {

/// A min-heap that knows where each value stands, so that a value can be replaced in place. A value is its own key:
/// no two stored values may be equal. `T` has `CompareTo` and a `std::hash`.
///
/// A child moves above its parent only when strictly smaller, and of two equal children the left one is taken: ties
/// decide the order in which a search expands its nodes.
template <class T>
class BinaryHeap
{
public:
    int32_t Count() const { return static_cast<int32_t>(Heap.size()); }

    void Insert(const T& value)
    {
        if (!m_ItemToIndex.emplace(value, Count()).second) {
            throw std::invalid_argument("the heap holds this value already");
        }
        Heap.push_back(value);
        PercolateUp(Count() - 1);
    }

    const T& GetMin() const { return Heap.at(0); }

    T RemoveMin()
    {
        if (Heap.empty()) {
            throw std::logic_error("Heap is empty");
        }
        T min = Heap.front();
        Swap(0, Count() - 1);
        Heap.pop_back();
        m_ItemToIndex.erase(min);
        if (Count() > 1) {
            PercolateDown(0);
        }
        return min;
    }

    /// A new value of the same rank changes nothing: the heap keeps the old one.
    void FreshValue(const T& oldValue, const T& newValue)
    {
        const int c = newValue.CompareTo(oldValue);
        if (c == 0) {
            return;
        }
        const int32_t k = IndexOf(oldValue);
        Heap[static_cast<size_t>(k)] = newValue;
        m_ItemToIndex.erase(oldValue);
        m_ItemToIndex[newValue] = k;
        if (c < 0) {
            PercolateUp(k);
        } else {
            PercolateDown(k);
        }
    }

    int32_t IndexOf(const T& value) const { return m_ItemToIndex.at(value); }

    void Clear()
    {
        Heap.clear();
        m_ItemToIndex.clear();
    }

    static int32_t GetParent(int32_t index)
    {
        if (index <= 0) {
            throw std::logic_error("Root node has no parent");
        }
        return (index - 1) / 2;
    }
    static int32_t GetLeftChild(int32_t index) { return 2 * index + 1; }
    static int32_t GetRightChild(int32_t index) { return 2 * index + 2; }

    /// Index i has its children at 2i + 1 and 2i + 2.
    std::vector<T> Heap;

private:
    const T& At(int32_t index) const { return Heap[static_cast<size_t>(index)]; }

    void PercolateUp(int32_t index)
    {
        while (index >= 1) {
            const int32_t parent = GetParent(index);
            if (At(parent).CompareTo(At(index)) <= 0) {
                return;
            }
            Swap(index, parent);
            index = parent;
        }
    }

    void PercolateDown(int32_t index)
    {
        while (true) {
            int32_t smallest = index;
            const int32_t left = GetLeftChild(index);
            const int32_t right = GetRightChild(index);
            if (left < Count() && At(left).CompareTo(At(index)) < 0) {
                smallest = left;
            }
            if (right < Count() && At(right).CompareTo(At(smallest)) < 0) {
                smallest = right;
            }
            if (smallest == index) {
                return;
            }
            Swap(index, smallest);
            index = smallest;
        }
    }

    void Swap(int32_t index1, int32_t index2)
    {
        std::swap(Heap[static_cast<size_t>(index1)], Heap[static_cast<size_t>(index2)]);
        m_ItemToIndex[At(index1)] = index1;
        m_ItemToIndex[At(index2)] = index2;
    }

    std::unordered_map<T, int32_t> m_ItemToIndex;
};

} // namespace Q7::ScriptGame
