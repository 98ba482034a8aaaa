/*
 * Turns one line of text into tokens on demand, working on a UTF-16 copy of the tree's text.
 * NextToken() skips white space and calls ReadToken(), which picks a reader by the first unit. The
 * readers leave their results in m_Type and m_Value and move m_Position past what they took;
 * NextToken() builds the token from these. Input that fits no rule leaves through Fail() as a
 * syntax error.
 */
#include "devtools/syntax/Lexer.h"

#include "base/text/Parse.h"
#include "base/text/Utf.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/syntax/SyntaxDefinition.h"
#include "devtools/syntax/SyntaxTree.h"

namespace Xpron::Syntax {

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

[[noreturn]] void Fail(const std::string& message)
{
    throw ExpressionError(ErrorKind::Syntax, message);
}

} // namespace

bool IsLetter(char16_t c)
{
    if (c < 0x80) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    // Each surrogate half is refused by itself, so a character beyond U+FFFF cannot be part of an
    // identifier.
    if (IsSurrogate(c) || base::IsWhiteSpace(c)) {
        return false;
    }
    if (c < 0xC0) {
        return c == 0xAA || c == 0xB5 || c == 0xBA;
    }
    // From U+00C0 on the test works by exclusion: what is not listed counts as a letter. U+00E9
    // passes, U+2192 falls within 0x2000 to 0x2BFF and is refused, and the full-width letters from
    // U+FF21 pass between two refused ranges.
    const bool symbol = c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
                        (c >= 0xFF5B && c <= 0xFF65) || c >= 0xFFF0;
    return !symbol;
}

Lexer::Lexer(const SyntaxTree& tree) : m_SyntaxTree(tree), m_Text(base::ToUtf16(tree.Text())) {}

char16_t Lexer::Peek(int offset) const
{
    const auto index = static_cast<size_t>(m_Position) + static_cast<size_t>(offset);
    // The NUL given past the end lets the readers look ahead without bounds checks; ReadToken()
    // takes it as the end of the line.
    return index < m_Text.size() ? m_Text[index] : u'\0';
}

void Lexer::SkipWhiteSpace()
{
    while (m_Position < static_cast<int>(m_Text.size()) && base::IsWhiteSpace(Current())) {
        ++m_Position;
    }
}

base::Ptr<SyntaxToken> Lexer::NextToken()
{
    SkipWhiteSpace();
    // The start is taken after the first skip and the text is cut before the second, so neither
    // includes white space. In "  ab = 1" the first token starts at 2 with the text "ab", and the
    // position then moves from 4 to 5.
    const int start = m_Position;
    ReadToken();
    const std::string text = base::ToUtf8(
        std::u16string_view(m_Text).substr(static_cast<size_t>(start), static_cast<size_t>(m_Position - start)));
    SkipWhiteSpace();
    return base::New<SyntaxToken>(&m_SyntaxTree, m_Type, start, text, m_Value);
}

void Lexer::ReadToken()
{
    // Signs, identifiers and "null" set no value, so without this reset they would carry that of
    // an earlier literal.
    m_Value = Xpron::Value();
    const char16_t c = Current();
    const auto sign = [this](SyntaxType type) {
        m_Type = type;
        ++m_Position;
    };
    switch (c) {
    case u'\0':
        m_Type = SyntaxType::EndOfFile;
        return;
    case u'$':
        return sign(SyntaxType::DollarToken);
    case u'(':
        return sign(SyntaxType::OpenParenthesisToken);
    case u')':
        return sign(SyntaxType::CloseParenthesisToken);
    case u'*':
        return sign(SyntaxType::MultiplyToken);
    case u'+':
        return sign(SyntaxType::PlusToken);
    case u',':
        return sign(SyntaxType::CommaToken);
    // The minus is a token of its own and numbers are read unsigned: "-2147483648" gives a minus
    // and then 2147483648, which is a LongLiteral.
    case u'-':
        return sign(SyntaxType::MinusToken);
    case u'.':
        return sign(SyntaxType::DotToken);
    case u'/':
        return sign(SyntaxType::DivideToken);
    case u'<':
        return sign(SyntaxType::OpenAngleBracketToken);
    case u'>':
        return sign(SyntaxType::CloseAngleBracketToken);
    case u'[':
        return sign(SyntaxType::OpenSquareBracketToken);
    case u']':
        return sign(SyntaxType::CloseSquareBracketToken);
    case u'=':
        // The second unit must be tested first, or "==" would come out as two EqualsTokens.
        if (Peek(1) == u'=') {
            m_Type = SyntaxType::EqualsEqualsToken;
            m_Position += 2;
            return;
        }
        return sign(SyntaxType::EqualsToken);
    case u'"':
        return ReadString();
    default:
        break;
    }
    if (IsDigit(c)) {
        return ReadNumber();
    }
    if (c == u'_' || IsLetter(c)) {
        return ReadIdentifierOrKeyword();
    }
    Fail("Illegal character: " + base::ToUtf8(std::u16string(1, c)));
}

void Lexer::ReadString()
{
    ++m_Position;
    m_StringBuilder.clear();
    while (true) {
        const char16_t c = Current();
        if (c == u'\0' || c == u'\n' || c == u'\r') {
            Fail("Syntax Error: illegal string " + base::ToUtf8(m_StringBuilder));
        }
        // A doubled quote stands for one quote and has to be tested before the closing one: "a""b"
        // has the value a"b. A backslash has no special meaning. The token's text still keeps the
        // outer quotes, as NextToken() cuts it from the line.
        if (c == u'"' && Peek(1) == u'"') {
            m_StringBuilder += u'"';
            m_Position += 2;
        } else if (c == u'"') {
            ++m_Position;
            m_Type = SyntaxType::StringLiteral;
            m_Value = base::ToUtf8(m_StringBuilder);
            return;
        } else {
            m_StringBuilder += c;
            ++m_Position;
        }
    }
}

void Lexer::ReadNumber()
{
    const int start = m_Position;
    bool point = false;
    // One point at most belongs to a number, so "1.2.3" is read as 1.2, a DotToken and 3.
    while (IsDigit(Current()) || (Current() == u'.' && !point)) {
        point = point || Current() == u'.';
        ++m_Position;
    }
    const std::string text = base::ToUtf8(
        std::u16string_view(m_Text).substr(static_cast<size_t>(start), static_cast<size_t>(m_Position - start)));
    if (point) {
        // Parsed the same under every locale; "1." is read as "1.0".
        const std::optional<float> value = base::TryParse<float>(text.back() == '.' ? text + "0" : text);
        if (!value) {
            Fail("Syntax Error: illegal float number " + text);
        }
        m_Type = SyntaxType::FloatLiteral;
        m_Value = *value;
    } else if (const std::optional<std::int32_t> small = base::TryParse<std::int32_t>(text)) {
        // The narrower type is tried first: 2147483647 is an IntLiteral, 2147483648 a LongLiteral,
        // and 9223372036854775808 fits neither and fails.
        m_Type = SyntaxType::IntLiteral;
        m_Value = *small;
    } else if (const std::optional<std::int64_t> large = base::TryParse<std::int64_t>(text)) {
        m_Type = SyntaxType::LongLiteral;
        m_Value = *large;
    } else {
        Fail("Syntax Error: illegal number " + text);
    }
}

void Lexer::ReadIdentifierOrKeyword()
{
    const int start = m_Position;
    while (Current() == u'_' || IsLetter(Current()) || IsDigit(Current())) {
        ++m_Position;
    }
    const std::string text = base::ToUtf8(
        std::u16string_view(m_Text).substr(static_cast<size_t>(start), static_cast<size_t>(m_Position - start)));
    SyntaxType keyword = SyntaxType::Invalid;
    if (!SyntaxDefinition::TryGetKeywordSyntaxType(text, keyword)) {
        m_Type = SyntaxType::IdentifierToken;
        return;
    }
    m_Type = keyword;
    // "null" needs nothing here, since ReadToken() has already left the value null.
    if (keyword == SyntaxType::TrueKeyword || keyword == SyntaxType::FalseKeyword) {
        m_Value = keyword == SyntaxType::TrueKeyword;
    }
}

} // namespace Xpron::Syntax
