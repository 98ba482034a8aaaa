#pragma once

#include "devtools/syntax/SyntaxType.h"

#include <string_view>

namespace Xpron {
class Type;
}

namespace Xpron::Syntax {

/// The language's fixed tables: keywords, type keywords and the priorities of the binary operators.
class SyntaxDefinition
{
public:
    static bool TryGetKeywordSyntaxType(std::string_view text, SyntaxType& type);
    /// "string", "int", "float", "long" and "double"; they reach the lexer as identifiers.
    static bool TryGetTypeKeyword(std::string_view text, const Xpron::Type*& type);
    static int GetBinaryOperatorPriority(SyntaxType type);
    /// The tokens that stand for a value of their own, and the literal expressions made of them, which keep the
    /// token's type: texts, numbers, "true", "false" and "null".
    static bool IsLiteral(SyntaxType type);
};

} // namespace Xpron::Syntax
