#pragma once

#include "core/log/D.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace QEL {

/// A max-heap: `Pop` answers a greatest element under `<`. Not thread-safe.
template <class T>
class PriorityQueue
{
public:
    explicit PriorityQueue(int capacity)
    {
        Require(capacity > 0, "PriorityQueue: the capacity must be above 0");
        Resize(capacity);
    }

    int Count() const { return static_cast<int>(m_Heap.size()); }
    int Capability() const { return m_Capability; }
    bool Empty() const { return m_Heap.empty(); }
    void Clear() { m_Heap.clear(); }

    /// Only ever grows.
    void Resize(int newCapacity)
    {
        m_Capability = std::max(m_Capability, newCapacity);
        m_Heap.reserve(static_cast<size_t>(m_Capability));
    }

    void Push(T element)
    {
        if (Count() == m_Capability) {
            Resize(m_Capability * 2);
        }
        m_Heap.push_back(std::move(element));
        std::push_heap(m_Heap.begin(), m_Heap.end());
    }

    /// Throws std::out_of_range on an empty queue.
    const T& Peek() const
    {
        Require(!Empty(), "PriorityQueue: the queue is empty");
        return m_Heap.front();
    }

    /// Throws std::out_of_range on an empty queue.
    T Pop()
    {
        Require(!Empty(), "PriorityQueue: the queue is empty");
        std::pop_heap(m_Heap.begin(), m_Heap.end());
        T greatest = std::move(m_Heap.back());
        m_Heap.pop_back();
        return greatest;
    }

private:
    static void Require(bool condition, const char* fault, std::source_location site = std::source_location::current())
    {
        if (!condition) {
            D::I().Assert(false, LogText(fault, site));
            throw std::out_of_range(fault);
        }
    }

    std::vector<T> m_Heap;
    int m_Capability = 0;
};

} // namespace QEL
