#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace base {

/// A list that keeps up to `N` elements in place and moves them all to the heap when it grows beyond that. For the
/// short lists that objects walk every frame: reading them then costs no extra trip to memory. The elements must be
/// default-constructible; the unused places in place hold default values.
template <class T, std::size_t N>
class SmallList
{
public:
    using value_type = T;

    SmallList() = default;
    SmallList(const SmallList& other) { *this = other; }
    SmallList(SmallList&&) noexcept = default;
    SmallList& operator=(const SmallList& other)
    {
        if (this != &other) {
            clear();
            for (const T& item : other) {
                push_back(item);
            }
        }
        return *this;
    }
    SmallList& operator=(SmallList&&) noexcept = default;

    std::size_t size() const { return m_Heap ? m_Heap->size() : m_Count; }
    bool empty() const { return size() == 0; }

    T* begin() { return Items().data(); }
    T* end() { return Items().data() + Items().size(); }
    const T* begin() const { return Items().data(); }
    const T* end() const { return Items().data() + Items().size(); }

    T& operator[](std::size_t i) { return Items()[i]; }
    const T& operator[](std::size_t i) const { return Items()[i]; }
    /// Throws `std::out_of_range` past the end.
    const T& at(std::size_t i) const
    {
        if (i >= size()) {
            throw std::out_of_range("SmallList::at");
        }
        return Items()[i];
    }

    void push_back(T value)
    {
        if (m_Heap) {
            m_Heap->push_back(std::move(value));
        } else if (m_Count < N) {
            m_Place[m_Count++] = std::move(value);
        } else {
            auto heap = std::make_unique<std::vector<T>>();
            heap->reserve(N * 2 + 1);
            for (std::size_t i = 0; i < m_Count; ++i) {
                heap->push_back(std::exchange(m_Place[i], T()));
            }
            heap->push_back(std::move(value));
            m_Heap = std::move(heap);
            m_Count = 0;
        }
    }

    void clear()
    {
        for (std::size_t i = 0; i < m_Count; ++i) {
            m_Place[i] = T();
        }
        m_Count = 0;
        m_Heap.reset();
    }

private:
    std::span<T> Items() { return m_Heap ? std::span<T>(*m_Heap) : std::span<T>(m_Place.data(), m_Count); }
    std::span<const T> Items() const
    {
        return m_Heap ? std::span<const T>(*m_Heap) : std::span<const T>(m_Place.data(), m_Count);
    }

    std::array<T, N> m_Place{};
    std::size_t m_Count = 0;
    /// All the elements once there are more than `N`; null before.
    std::unique_ptr<std::vector<T>> m_Heap;
};

} // namespace base
