#pragma once

#include "config/Fwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Cfg::inline Inner {

/// Compares the value that a source gives for `FieldName`, on the left, with `Value`.
struct CmpExpression
{
    static constexpr std::string_view OpTrue = "";
    static constexpr std::string_view OpGE = ">=";
    static constexpr std::string_view OpLE = "<=";
    static constexpr std::string_view OpEQ = "==";
    static constexpr std::string_view OpNE = "!=";
    static constexpr std::string_view OpGT = ">";
    static constexpr std::string_view OpLT = "<";

    static const ValueType kType;
    void Decode(ByteReader& reader);

    std::string FieldName;
    std::string Op;
    int64_t Value = 0;
};

/// Holds when the number of candidates that pass all `Filters` satisfies `Counter`.
struct Condition
{
    static const ValueType kType;
    void Decode(ByteReader& reader);

    int32_t Name = 0; ///< Of `XCfg::ConditionName`.
    std::vector<CmpExpression> Filters;
    CmpExpression Counter;
};

/// Picks out the events of one kind whose values pass all `Filters`.
struct EvtFilter
{
    static const ValueType kType;
    void Decode(ByteReader& reader);

    int32_t Name = 0; ///< Of `XCfg::EventName`.
    std::vector<CmpExpression> Filters;
};

/// Something that the server keeps count of.
struct Trace
{
    static const ValueType kType;
    void Decode(ByteReader& reader);

    int32_t Name = 0; ///< Of `XCfg::TraceName`.
    std::vector<CmpExpression> Filters;
};

} // namespace Cfg::inline Inner
