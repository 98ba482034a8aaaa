#pragma once

#include "core/log/D.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace QEL {

/// A binary max-heap: `Pop` answers a greatest element under `<`. Equal elements leave in the order that its own
/// sifting gives them, which callers may rely on: an element sifts up only past a smaller parent, and sifts down to
/// the left child on a tie and past a child that it only equals. Not thread-safe.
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
        SiftUp(m_Heap.size() - 1);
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
        std::swap(m_Heap.front(), m_Heap.back());
        T greatest = std::move(m_Heap.back());
        m_Heap.pop_back();
        SiftDown(0);
        return greatest;
    }

private:
    void SiftUp(size_t position)
    {
        while (position > 0) {
            const size_t parent = (position - 1) / 2;
            if (!(m_Heap[parent] < m_Heap[position])) {
                return;
            }
            std::swap(m_Heap[parent], m_Heap[position]);
            position = parent;
        }
    }

    void SiftDown(size_t position)
    {
        const size_t count = m_Heap.size();
        while (position < count / 2) {
            size_t child = 2 * position + 1;
            if (child + 1 < count && m_Heap[child] < m_Heap[child + 1]) {
                ++child;
            }
            if (m_Heap[child] < m_Heap[position]) {
                return;
            }
            std::swap(m_Heap[position], m_Heap[child]);
            position = child;
        }
    }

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
