/*
 * Walks a described value and its YAML side by side. Fill sends records to FillRecord, which calls
 * Fill again for each field, and appends to lists element by element; at the leaves ReadScalar
 * converts by the stored C++ type. Shorthands are expanded on the way down, just before the record
 * or list they stand for is filled.
 */
#include "tablebaker/ValueFiller.h"

#include "baker/convert/MathValues.h"
#include "baker/texts/TextCatalog.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/records/I18n.h"
#include "config/schema/VisitScalar.h"
#include "tablebaker/NamedNumbers.h"
#include "tablebaker/Shorthands.h"

#include <utility>

namespace baker {
namespace {

template <class Stored>
Stored Narrow(int64_t number, const Source& value)
{
    // The check respects sign as well as size: 40000 does not fit a signed 16-bit field, and -1
    // fits no unsigned one.
    if (!std::in_range<Stored>(number)) {
        value.Fail(Format("{0} does not fit the {1} bits that the file holds", number, 8 * sizeof(Stored)));
    }
    return static_cast<Stored>(number);
}

template <class T>
Cfg::Range<T> ReadRange(const Source& value, std::string_view typeName)
{
    const std::string text = TextOfRange(value);
    try {
        return Cfg::Range<T>::AsRange(typeName, text);
    } catch (const std::exception& error) {
        // The parser's exception knows nothing of the source, so it is raised again with the place
        // of the value.
        value.Fail(error.what());
    }
}

[[noreturn]] void FailUnknownField(const Source::Entry& entry, const Cfg::ValueType& type)
{
    std::vector<std::string_view> names;
    for (const Cfg::FieldType& field : type.Fields) {
        names.push_back(field.Name);
    }
    entry.Value.Fail(Format("{0} has no column '{1}'; it has {2}", type.Name, entry.Key, Join(", ", names)));
}

} // namespace

template <class T>
T ValueFiller::ReadScalar(const Source& value) const
{
    // bool must come before the integral branch, as it is an integral type too and std::in_range
    // does not accept it.
    if constexpr (std::is_same_v<T, bool>) {
        return value.Bool();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        const std::optional<int64_t> duration = TryReadDuration(value);
        // The value is held to 32 bits although T has 64. As milliseconds, "24d" is 2073600000 and
        // fits; "25d" is 2160000000 and fails.
        return Narrow<int32_t>(duration ? *duration : m_Numbers.Read(value), value);
    } else if constexpr (std::is_integral_v<T>) {
        return Narrow<T>(m_Numbers.Read(value), value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.Double());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.Text();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return ReadVector2(value);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return ReadVector3(value);
    } else if constexpr (std::is_same_v<T, Cfg::Range<int32_t>>) {
        return ReadRange<int32_t>(value, "int");
    } else {
        // Whatever type is left is taken for a 64-bit range, so a new scalar type needs its own
        // branch above.
        return ReadRange<int64_t>(value, "long");
    }
}

void ValueFiller::Fill(Cfg::ValueRef target, const Source& value) const
{
    if (value.IsNull()) {
        return;
    }
    if (target.IsRecord()) {
        FillRecord(target, value);
    } else if (target.IsList()) {
        for (const Source& element : ElementsOfList(value, *target.Type().List.Element)) {
            // Append runs before the element is looked at, so a null element still takes a place
            // in the list, with its initial value. Filling a list twice adds to it.
            Fill(target.Append(), element);
        }
    } else {
        Cfg::VisitScalar(target, [&]<class T>(T& scalar) { scalar = ReadScalar<T>(value); });
    }
}

void ValueFiller::FillRecord(Cfg::ValueRef record, const Source& value) const
{
    for (const Source::Entry& entry : FieldsOfRecord(value, record.Type())) {
        const Cfg::FieldType* field = record.Type().FindField(entry.Key);
        // A field that is found under another spelling is refused: the key must equal the column's
        // name exactly.
        if (!field || field->Name != entry.Key) {
            FailUnknownField(entry, record.Type());
        }
        Fill(record.Field(*field), entry.Value);
    }
    // This has to follow the loop, which sets the Id. An empty Id passes, and an empty catalog
    // turns the check off.
    const Cfg::I18n* text = record.As<Cfg::I18n>();
    if (text && !text->Id.empty() && !m_Texts.IsEmpty() && !m_Texts.Contains(text->Id)) {
        value.Fail(Format("there is no text with the key '{0}'", text->Id));
    }
}

} // namespace baker
