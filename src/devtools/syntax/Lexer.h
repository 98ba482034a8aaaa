#pragma once

#include "devtools/syntax/SyntaxToken.h"

#include <string>

namespace Xpron::Syntax {

/// Whether a UTF-16 unit is a letter of any script: the ASCII letters, and the characters beyond ASCII that are
/// neither white space nor punctuation or symbols of the common blocks.
bool IsLetter(char16_t c);

/// Cuts one line into tokens, one per call of NextToken(). Positions count the line's UTF-16 units.
class Lexer
{
public:
    explicit Lexer(const SyntaxTree& tree);

    /// The next token; after the end of the line, another EndOfFile token at the end each time. Throws a syntax
    /// error for an illegal character, an unterminated string or a number that does not fit.
    base::Ptr<SyntaxToken> NextToken();

private:
    char16_t Peek(int offset) const;
    char16_t Current() const { return Peek(0); }
    void SkipWhiteSpace();
    void ReadToken();
    void ReadString();
    void ReadNumber();
    void ReadIdentifierOrKeyword();

    const SyntaxTree& m_SyntaxTree;
    std::u16string m_Text;
    int m_Position = 0;
    SyntaxType m_Type = SyntaxType::Invalid;
    Xpron::Value m_Value;
    std::u16string m_StringBuilder;
};

} // namespace Xpron::Syntax
