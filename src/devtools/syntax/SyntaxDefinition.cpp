/*
 * Holds the fixed tables that the lexer, the parser and the nodes consult. The lookups are exact
 * and case-sensitive, and on a miss they return false and leave the output parameter as it was.
 */
#include "devtools/syntax/SyntaxDefinition.h"

#include "devtools/reflection/CoreTypes.h"

#include <array>
#include <utility>

namespace Xpron::Syntax {

bool SyntaxDefinition::TryGetKeywordSyntaxType(std::string_view text, SyntaxType& type)
{
    // A word listed here is no longer lexed as an identifier, so it cannot name a variable or
    // follow a dot. The size must match the entries: a larger one would add entries with an empty
    // keyword.
    static constexpr std::array<std::pair<std::string_view, SyntaxType>, 8> kKeywords{{
        {"new", SyntaxType::NewKeyword},
        {"true", SyntaxType::TrueKeyword},
        {"false", SyntaxType::FalseKeyword},
        {"typeof", SyntaxType::TypeOfKeyword},
        {"null", SyntaxType::NullKeyword},
        {"var", SyntaxType::VarKeyword},
        {"using", SyntaxType::UsingKeyword},
        {"out", SyntaxType::OutKeyword},
    }};
    for (const auto& [keyword, kind] : kKeywords) {
        if (keyword == text) {
            type = kind;
            return true;
        }
    }
    return false;
}

bool SyntaxDefinition::TryGetTypeKeyword(std::string_view text, const Xpron::Type*& type)
{
    // Built on each call from what CoreTypes returns.
    const std::pair<std::string_view, const Xpron::Type*> keywords[] = {
        {"string", CoreTypes::String()}, {"int", CoreTypes::Int32()},     {"float", CoreTypes::Single()},
        {"long", CoreTypes::Int64()},    {"double", CoreTypes::Double()},
    };
    for (const auto& [keyword, keywordType] : keywords) {
        if (keyword == text) {
            type = keywordType;
            return true;
        }
    }
    return false;
}

int SyntaxDefinition::GetBinaryOperatorPriority(SyntaxType type)
{
    switch (type) {
    case SyntaxType::DotToken:
        return 6;
    case SyntaxType::MultiplyToken:
    case SyntaxType::DivideToken:
        return 5;
    case SyntaxType::PlusToken:
    case SyntaxType::MinusToken:
        return 4;
    default:
        // Zero marks a token that this table does not hold as a binary operator, such as "=".
        return 0;
    }
}

// The parser takes these kinds as complete terms, and SyntaxNode::ToString() prints them under the
// literal class name, so a kind added here changes both.
bool SyntaxDefinition::IsLiteral(SyntaxType type)
{
    switch (type) {
    case SyntaxType::StringLiteral:
    case SyntaxType::IntLiteral:
    case SyntaxType::FloatLiteral:
    case SyntaxType::LongLiteral:
    case SyntaxType::TrueKeyword:
    case SyntaxType::FalseKeyword:
    case SyntaxType::NullKeyword:
        return true;
    default:
        return false;
    }
}

} // namespace Xpron::Syntax
