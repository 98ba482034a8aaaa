#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace base {

/// Walks a sequence by position, so that it stays safe to use when the sequence changes under it: a walk ends at
/// the old end or at the new one, whichever comes first.
template <class Sequence, class Element>
class IndexIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::remove_const_t<Element>;
    using difference_type = std::ptrdiff_t;
    using pointer = Element*;
    using reference = Element&;

    IndexIterator() = default;
    IndexIterator(const Sequence& sequence, size_t index) : m_Sequence(&sequence), m_Index(index) {}

    template <class Other>
        requires std::is_same_v<const Other, Element>
    IndexIterator(const IndexIterator<Sequence, Other>& other) : m_Sequence(other.m_Sequence), m_Index(other.m_Index)
    {}

    size_t Index() const { return m_Sequence ? std::min(m_Index, m_Sequence->size()) : 0; }

    // The hash table shows its sequence as const only to protect the keys.
    Element& operator*() const { return const_cast<Element&>(m_Sequence->at(m_Index)); }
    Element* operator->() const { return &**this; }

    IndexIterator& operator++()
    {
        ++m_Index;
        return *this;
    }

    IndexIterator& operator--()
    {
        --m_Index;
        return *this;
    }

    IndexIterator operator++(int) { return {*m_Sequence, m_Index++}; }
    IndexIterator operator--(int) { return {*m_Sequence, m_Index--}; }

    friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.Index() == b.Index(); }

private:
    template <class, class>
    friend class IndexIterator;

    const Sequence* m_Sequence = nullptr;
    size_t m_Index = 0;
};

} // namespace base
