#pragma once

#include <algorithm>
#include <vector>

namespace QEL {

/// A growable list for per-frame scratch work: `Clear` keeps the storage and its contents, and hot loops may read
/// `buffer` and `size` directly. Not thread-safe.
template <class T>
class BetterList
{
public:
    std::vector<T> buffer; ///< Its length is the capacity; positions from `size` on may hold stale elements.
    int size = 0;

    /// Bounded by the capacity, not by `size`.
    T& operator[](int index) { return buffer.at(static_cast<size_t>(index)); }
    const T& operator[](int index) const { return buffer.at(static_cast<size_t>(index)); }

    void Add(T item) { Insert(size, std::move(item)); }

    /// An index outside the list appends.
    void Insert(int index, T item)
    {
        if (static_cast<size_t>(size) == buffer.size()) {
            buffer.resize(std::max(buffer.size() * 2, kLeastCapacity));
        }
        const auto position = IsValidIndex(index) ? begin() + index : end();
        std::move_backward(position, end(), end() + 1);
        *position = std::move(item);
        ++size;
    }

    int IndexOf(const T& item) const
    {
        const auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    bool Remove(const T& item)
    {
        const int index = IndexOf(item);
        RemoveAt(index);
        return index >= 0;
    }

    void RemoveAt(int index)
    {
        if (IsValidIndex(index)) {
            *std::move(begin() + index + 1, end(), begin() + index) = T{};
            --size;
        }
    }

    /// The last element, or a default-constructed one when the list is empty.
    T Pop()
    {
        T last = size > 0 ? std::move(*(end() - 1)) : T{};
        RemoveAt(size - 1);
        return last;
    }

    void Clear() { size = 0; }

    void Release()
    {
        size = 0;
        buffer = std::vector<T>();
    }

    /// Trims the storage to the elements in use and answers it.
    const std::vector<T>& ToArray()
    {
        buffer.resize(static_cast<size_t>(size));
        buffer.shrink_to_fit();
        return buffer;
    }

    /// Stable. `compare(left, right)` is above 0 when left belongs after right.
    template <class CompareFunc>
    void Sort(CompareFunc compare)
    {
        std::stable_sort(begin(), end(), [&compare](const T& a, const T& b) { return compare(b, a) > 0; });
    }

    auto begin() { return buffer.begin(); }
    auto end() { return buffer.begin() + size; }
    auto begin() const { return buffer.begin(); }
    auto end() const { return buffer.begin() + size; }

private:
    static constexpr size_t kLeastCapacity = 32;

    bool IsValidIndex(int index) const { return index >= 0 && index < size; }
};

} // namespace QEL
