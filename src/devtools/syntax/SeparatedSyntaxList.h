/*
 * Stores a comma-separated list as one flat vector and finds elements and separators by
 * arithmetic: element i is at 2i, and the comma after it at 2i + 1.
 */
#pragma once

#include "devtools/reflection/ExpressionError.h"
#include "devtools/syntax/SyntaxToken.h"

#include <vector>

namespace Xpron::Syntax {

/// Elements with the comma tokens between them, kept alternately: element, comma, element, and so on.
template <class T>
class SeparatedSyntaxList
{
public:
    // The alternation is not checked here. The caller must supply it, because the accessors use
    // static_cast on what they find.
    explicit SeparatedSyntaxList(std::vector<base::Ptr<SyntaxNode>> nodesAndSeparators)
        : m_NodesAndSeparators(std::move(nodesAndSeparators))
    {}

    // Rounding up covers both endings: 3 nodes give 2 elements, and 2 nodes, an element with a
    // trailing comma, give 1.
    int Count() const { return static_cast<int>((m_NodesAndSeparators.size() + 1) / 2); }
    T* operator[](int index) const
    {
        // An index out of range throws std::out_of_range from at(), not the ExpressionError of
        // GetSeparator().
        return static_cast<T*>(m_NodesAndSeparators.at(static_cast<size_t>(index) * 2).Get());
    }
    SyntaxToken* GetSeparator(int index) const
    {
        // Only commas between two elements count; a trailing one is reached through
        // GetWithSeparators().
        if (index < 0 || index >= Count() - 1) {
            throw ExpressionError(ErrorKind::OutOfRange,
                                  "Specified argument was out of the range of valid values. (Parameter 'index')");
        }
        return static_cast<SyntaxToken*>(m_NodesAndSeparators[static_cast<size_t>(index) * 2 + 1].Get());
    }
    const std::vector<base::Ptr<SyntaxNode>>& GetWithSeparators() const { return m_NodesAndSeparators; }
    /// The elements alone, in order.
    std::vector<T*> Elements() const
    {
        std::vector<T*> elements;
        for (int index = 0; index < Count(); ++index) {
            elements.push_back((*this)[index]);
        }
        return elements;
    }

private:
    std::vector<base::Ptr<SyntaxNode>> m_NodesAndSeparators;
};

} // namespace Xpron::Syntax
