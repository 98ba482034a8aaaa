/*
 * Describes a text reference and its arguments as records, and decodes both through these
 * descriptions.
 */
#include "config/records/I18n.h"

#include "config/codec/ValueCodec.h"

namespace Cfg::inline Inner {
namespace {

// `Args` is a list of `I18nArg` itself, so the description refers to itself through the address of
// `kType`, and arguments can nest.
constexpr FieldType kI18nArgFields[] = {
    FieldOf<I18nArg, &I18nArg::Typ>("Typ"),
    FieldOf<I18nArg, &I18nArg::Val>("Val"),
    FieldOf<I18nArg, &I18nArg::Args>("Args"),
};

constexpr FieldType kI18nFields[] = {
    FieldOf<I18n, &I18n::Id>("Id"),
    FieldOf<I18n, &I18n::Args>("Args"),
};

} // namespace

constinit const ValueType I18nArg::kType{ValueKind::Record, "I18nArg", kI18nArgFields};
constinit const ValueType I18n::kType{ValueKind::Record, "I18n", kI18nFields};

void I18nArg::Decode(ByteReader& reader)
{
    DecodeValue(reader, ValueRef::To(*this));
}

void I18n::Decode(ByteReader& reader)
{
    DecodeValue(reader, ValueRef::To(*this));
}

} // namespace Cfg::inline Inner
