#pragma once

#include "engine/Fwd.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

/// The children of a node or the roots of a scene, in their order. A node leaves it from either end without moving
/// the others: a teardown takes its nodes from the front, a list clears the items behind its template near the
/// front, and the newest nodes, which move and die most, lie at the back. Elsewhere a node that leaves or comes moves
/// the nodes between it and the nearer end.
class SiblingList
{
public:
    using value_type = Ptr<Node>;
    using const_iterator = const Ptr<Node>*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SiblingList() = default;
    SiblingList(const SiblingList&) = delete;
    SiblingList(SiblingList&& other) noexcept
        : m_Slots(std::move(other.m_Slots)),
          m_Front(std::exchange(other.m_Front, 0)),
          m_End(std::exchange(other.m_End, 0)),
          m_Capacity(std::exchange(other.m_Capacity, 0))
    {}
    SiblingList& operator=(const SiblingList&) = delete;
    SiblingList& operator=(SiblingList&& other) noexcept
    {
        m_Slots = std::move(other.m_Slots);
        m_Front = std::exchange(other.m_Front, 0);
        m_End = std::exchange(other.m_End, 0);
        m_Capacity = std::exchange(other.m_Capacity, 0);
        return *this;
    }
    ~SiblingList() = default;

    const_iterator begin() const { return m_Slots.get() + m_Front; }
    const_iterator end() const { return m_Slots.get() + m_End; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::size_t size() const { return m_End - m_Front; }
    bool empty() const { return m_End == m_Front; }
    const Ptr<Node>& operator[](std::size_t index) const { return begin()[index]; }
    const Ptr<Node>& at(std::size_t index) const
    {
        if (index >= size()) {
            throw std::out_of_range("no sibling at " + std::to_string(index) + " of " + std::to_string(size()));
        }
        return begin()[index];
    }
    const Ptr<Node>& front() const { return *begin(); }
    const Ptr<Node>& back() const { return end()[-1]; }

    /// The place of `node`, looked for from both ends at once; -1 when it is not there.
    int IndexOf(const Node* node) const
    {
        if (empty()) {
            return -1;
        }
        for (const_iterator first = begin(), last = end() - 1; first <= last; ++first, --last) {
            if (first->Get() == node) {
                return static_cast<int>(first - begin());
            }
            if (last->Get() == node) {
                return static_cast<int>(last - begin());
            }
        }
        return -1;
    }

    void PushBack(Ptr<Node> node)
    {
        MakeRoomAtTheEnd();
        m_Slots[m_End++] = std::move(node);
    }

    /// Puts `node` at `index`, from 0 to the size.
    void Insert(std::size_t index, Ptr<Node> node)
    {
        if (m_Front > 0 && index <= size() / 2) {
            Ptr<Node>* const first = Slots() + --m_Front;
            std::move(first + 1, first + 1 + index, first);
            first[index] = std::move(node);
            return;
        }
        MakeRoomAtTheEnd();
        Ptr<Node>* const at = Slots() + m_Front + index;
        std::move_backward(at, Slots() + m_End, Slots() + m_End + 1);
        ++m_End;
        *at = std::move(node);
    }

    /// Takes out the node at `index`, below the size.
    Ptr<Node> RemoveAt(std::size_t index)
    {
        Ptr<Node>* const first = Slots() + m_Front;
        Ptr<Node>* const at = first + index;
        Ptr<Node> removed = std::move(*at);
        if (index < size() - 1 - index) {
            std::move_backward(first, at, at + 1);
            ++m_Front;
        } else {
            std::move(at + 1, Slots() + m_End, at);
            --m_End;
        }
        if (empty()) {
            m_Front = m_End = 0;
        }
        return removed;
    }

private:
    Ptr<Node>* Slots() { return m_Slots.get(); }

    /// The free slots at the front are given back once they are as many as the nodes, so that the moves that this
    /// costs are paid for by the removals that freed them; else the slots double.
    void MakeRoomAtTheEnd()
    {
        if (m_End < m_Capacity) {
            return;
        }
        const std::uint32_t count = m_End - m_Front;
        if (m_Front > 0 && m_Front >= count) {
            std::move(Slots() + m_Front, Slots() + m_End, Slots());
        } else {
            const std::uint32_t capacity = std::max<std::uint32_t>(4, 2 * count);
            auto slots = std::make_unique<Ptr<Node>[]>(capacity);
            std::move(Slots() + m_Front, Slots() + m_End, slots.get());
            m_Slots = std::move(slots);
            m_Capacity = capacity;
        }
        m_Front = 0;
        m_End = count;
    }

    /// Every slot holds a pointer, empty outside the nodes' stretch from `m_Front` to `m_End`. The counts are 32-bit
    /// so that the list, which every node has, takes no more room than a vector.
    std::unique_ptr<Ptr<Node>[]> m_Slots;
    std::uint32_t m_Front = 0;
    std::uint32_t m_End = 0;
    std::uint32_t m_Capacity = 0;
};

} // namespace engine
