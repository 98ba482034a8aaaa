/*
 * Describes four record types as constant data and decodes each one by that data. `Decode` wraps
 * the object in a `ValueRef`, which carries the address of `kType`, and `DecodeValue` takes the
 * fields from there. Fields are listed in the order of the file, so moving an entry changes how
 * bytes are read.
 */
#include "config/records/Condition.h"

#include "config/codec/ValueCodec.h"

namespace Cfg::inline Inner {
namespace {

constexpr FieldType kCmpExpressionFields[] = {
    FieldOf<CmpExpression, &CmpExpression::FieldName>("FieldName"),
    FieldOf<CmpExpression, &CmpExpression::Op>("Op"),
    FieldOf<CmpExpression, &CmpExpression::Value>("Value"),
};

// `Filters` and `Counter` are both described through `CmpExpression::kType`, so a change to that
// record's fields alters the layout of a `Condition` as well.
constexpr FieldType kConditionFields[] = {
    FieldOf<Condition, &Condition::Name>("Name"),
    FieldOf<Condition, &Condition::Filters>("Filters"),
    FieldOf<Condition, &Condition::Counter>("Counter"),
};

constexpr FieldType kEvtFilterFields[] = {
    FieldOf<EvtFilter, &EvtFilter::Name>("Name"),
    FieldOf<EvtFilter, &EvtFilter::Filters>("Filters"),
};

constexpr FieldType kTraceFields[] = {
    FieldOf<Trace, &Trace::Name>("Name"),
    FieldOf<Trace, &Trace::Filters>("Filters"),
};

} // namespace

constinit const ValueType CmpExpression::kType{ValueKind::Record, "CmpExpression", kCmpExpressionFields};
constinit const ValueType Condition::kType{ValueKind::Record, "Condition", kConditionFields};
constinit const ValueType EvtFilter::kType{ValueKind::Record, "EvtFilter", kEvtFilterFields};
constinit const ValueType Trace::kType{ValueKind::Record, "Trace", kTraceFields};

void CmpExpression::Decode(ByteReader& reader)
{
    DecodeValue(reader, ValueRef::To(*this));
}

void Condition::Decode(ByteReader& reader)
{
    // What is read goes behind any `Filters` already present, so decode into a fresh object.
    DecodeValue(reader, ValueRef::To(*this));
}

void EvtFilter::Decode(ByteReader& reader)
{
    DecodeValue(reader, ValueRef::To(*this));
}

void Trace::Decode(ByteReader& reader)
{
    DecodeValue(reader, ValueRef::To(*this));
}

} // namespace Cfg::inline Inner
