/*
 * Gives tokens and syntax nodes one shared set of kinds, together with their printable names. The
 * enumerators carry no explicit values, so each number follows from its position, and an insertion
 * shifts all that come after it. The ENUM_NAMES list repeats the enumerators in the same order and
 * has to be edited along with them.
 */
#pragma once

#include "base/text/EnumNames.h"

#include <cstdint>

namespace Xpron::Syntax {

/// Every kind of token and of syntax node. The names appear in error messages.
enum class SyntaxType : std::int32_t
{
    // Being first, this is 0, so a value-initialized SyntaxType is Invalid.
    Invalid,
    WhitespaceToken,
    PlusToken,
    MinusToken,
    MultiplyToken,
    DivideToken,
    CommaToken,
    SemicolonToken,
    DotToken,
    DollarToken,
    OpenParenthesisToken,
    CloseParenthesisToken,
    OpenAngleBracketToken,
    CloseAngleBracketToken,
    OpenSquareBracketToken,
    CloseSquareBracketToken,
    EqualsToken,
    EqualsEqualsToken,
    IdentifierToken,
    // The four literal kinds are contiguous, 19 to 22, and the keywords follow as 23 to 30.
    StringLiteral,
    IntLiteral,
    FloatLiteral,
    LongLiteral,
    NewKeyword,
    TrueKeyword,
    FalseKeyword,
    TypeOfKeyword,
    VarKeyword,
    NullKeyword,
    UsingKeyword,
    OutKeyword,
    // From here on the kinds name composite syntax instead of single tokens, starting at 31.
    Argument,
    ArgumentList,
    GenericArgumentList,
    IdentifierName,
    InvocationExpression,
    ConstructorExpression,
    GenericInvocationExpression,
    IndexAccessExpression,
    UnaryExpression,
    BinaryExpression,
    MemberAccessExpression,
    AssignmentExpression,
    TypeOfExpression,
    KeywordExpression,
    DeclarationExpression,
    UsingExpression,
    OutExpression,
    StringInterpolationExpression,
    // Last at 49, so a range check that ends at OutKeyword (30) does not cover it.
    EndOfFile,
};

ENUM_NAMES(SyntaxType, Invalid, WhitespaceToken, PlusToken, MinusToken, MultiplyToken, DivideToken, CommaToken,
           SemicolonToken, DotToken, DollarToken, OpenParenthesisToken, CloseParenthesisToken, OpenAngleBracketToken,
           CloseAngleBracketToken, OpenSquareBracketToken, CloseSquareBracketToken, EqualsToken, EqualsEqualsToken,
           IdentifierToken, StringLiteral, IntLiteral, FloatLiteral, LongLiteral, NewKeyword, TrueKeyword, FalseKeyword,
           TypeOfKeyword, VarKeyword, NullKeyword, UsingKeyword, OutKeyword, Argument, ArgumentList,
           GenericArgumentList, IdentifierName, InvocationExpression, ConstructorExpression,
           GenericInvocationExpression, IndexAccessExpression, UnaryExpression, BinaryExpression,
           MemberAccessExpression, AssignmentExpression, TypeOfExpression, KeywordExpression, DeclarationExpression,
           UsingExpression, OutExpression, StringInterpolationExpression, EndOfFile)

} // namespace Xpron::Syntax
