#pragma once

#include "base/text/EnumNames.h"

#include <stdexcept>
#include <string>

namespace Xpron {

/// What went wrong in a line: its lexing, its parsing, or the evaluation and the members that it reached.
enum class ErrorKind
{
    Syntax,
    Evaluation,
    NullReference,
    EmptySequence,
    InvalidCast,
    Argument,
    ParameterCount,
    Invocation,
    NotSupported,
    NotImplemented,
    KeyNotFound,
    OutOfRange,
};

ENUM_NAMES(ErrorKind, Syntax, Evaluation, NullReference, EmptySequence, InvalidCast, Argument, ParameterCount,
           Invocation, NotSupported, NotImplemented, KeyNotFound, OutOfRange)

/// The one error of the expression evaluator. Nothing inside the evaluator catches it: it ends the line and reaches
/// the host with its message.
class ExpressionError : public std::runtime_error
{
public:
    ExpressionError(ErrorKind kind, const std::string& message) : std::runtime_error(message), m_Kind(kind) {}

    ErrorKind Kind() const { return m_Kind; }

private:
    ErrorKind m_Kind;
};

} // namespace Xpron
