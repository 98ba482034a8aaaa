/*
 * Turns the short spellings of records, lists, ranges and durations into plain maps, lists and
 * texts. FieldsOfRecord picks a reader by the spelling and the record's type. ElementsOfList may
 * leave an element as a list of values, which FieldsOfRecord can then match to fields by position.
 * Pieces made here carry the place of the text they came from, so that a later mistake can still
 * name it.
 */
#include "tablebaker/Shorthands.h"

#include "base/text/Format.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "config/codec/Util.h"
#include "config/records/Condition.h"
#include "config/records/I18n.h"
#include "config/schema/ValueType.h"

namespace baker {
namespace {

/// "level >= 2"; a counter leaves out the name.
Source::Map ReadComparison(const Source& text)
{
    // The two-character operators must stand before '>' and '<': with '>' tried first, "level>=2"
    // would match as '>' with the value "=2".
    static const Regex kComparison(R"(^\s*(\w*)\s*(>=|<=|==|!=|>|<)\s*(\S+)\s*$)");
    const std::optional<RegexMatch> match = kComparison.Match(text.Text());
    if (!match) {
        text.Fail(Format("expected a comparison such as 'level >= 2', not '{0}'", text.Text()));
    }
    const auto part = [&](size_t group) { return Source(text.Where(), (*match)[group]); };
    return {{"FieldName", part(1)}, {"Op", part(2)}, {"Value", part(3)}};
}

/// "Kind(comparison, ...) counter", where all but the kind may be left out.
Source::Map ReadFilter(const Source& text)
{
    // The group in parentheses is greedy and runs to the last ')'. "Kill(id == 1) >= 3" gives the
    // name "Kill", the filters "id == 1" and the counter ">= 3".
    static const Regex kFilter(R"(^\s*([\w.]+)\s*(?:\((.*)\))?\s*(.*)$)");
    const std::optional<RegexMatch> match = kFilter.Match(text.Text());
    if (!match) {
        text.Fail(Format("expected a text such as 'ConditionAsset(cfgID == 1, curNum > 5)', not '{0}'", text.Text()));
    }
    Source::List comparisons;
    for (std::string& comparison : Split((*match)[2], ',', SplitOptions::RemoveEmpty)) {
        comparisons.emplace_back(text.Where(), std::move(comparison));
    }
    Source::Map fields = {{"Name", Source(text.Where(), (*match)[1])}, {"Filters", Source(text.Where(), comparisons)}};
    if (!(*match)[3].empty()) {
        fields.push_back({"Counter", Source(text.Where(), (*match)[3])});
    }
    return fields;
}

/// A list is a kind followed by its arguments; a single value is a literal.
Source::Map ReadTextArgument(const Source& argument)
{
    if (!argument.IsList()) {
        return {{"Val", argument}};
    }
    const Source::List& items = argument.Items();
    if (items.empty()) {
        argument.Fail("expected the kind of the argument");
    }
    return {{"Typ", items.front()}, {"Args", Source(argument.Where(), Source::List(items.begin() + 1, items.end()))}};
}

Source::Map ReadInFieldOrder(const Source& record, const Cfg::ValueType& type)
{
    const Source::List values = record.OneOrMany();
    if (values.size() > type.Fields.size()) {
        record.Fail(Format("{0} has only {1} fields", type.Name, type.Fields.size()));
    }
    Source::Map fields;
    // Fewer values than fields are fine: the fields left over are absent from the map.
    for (size_t i = 0; i < values.size(); ++i) {
        fields.push_back({std::string(type.Fields[i].Name), values[i]});
    }
    return fields;
}

/// `{RssIDWood: 5, RssIDIron: 2}`: each key is an element's first field, and its value holds the others.
bool IsKeyedList(const Source& list, const Cfg::ValueType& elementType)
{
    // Only the first key decides. A map that opens with a field's name is one record, while an
    // empty map counts as keyed and so gives no elements instead of one blank one.
    return list.IsMap() && !elementType.Fields.empty() &&
           (list.Entries().empty() || !elementType.FindField(list.Entries().front().Key));
}

} // namespace

std::optional<int64_t> TryReadDuration(const Source& value)
{
    // Every unit is optional, so the lookahead refuses an empty text. A bare "90" has no unit and
    // does not match. The digit limits keep the sum within 64 bits. "1h30m" gives 3600000 +
    // 1800000 = 5400000.
    static const Regex kDuration(R"(^(?=.)([0-9]{1,9}d)?([0-9]{1,9}h)?([0-9]{1,9}m)?([0-9]{1,9}s)?([0-9]{1,18}ms)?$)");
    return kDuration.IsMatch(value.Text()) ? std::optional(Cfg::Util::StrToTime(value.Text())) : std::nullopt;
}

Source::Map FieldsOfRecord(const Source& record, const Cfg::ValueType& type)
{
    if (record.IsMap()) {
        return record.Entries();
    }
    // Types are told apart by address, so the caller must pass the kType object itself, not a
    // copy.
    if (&type == &Cfg::I18nArg::kType) {
        return ReadTextArgument(record);
    }
    if (record.IsScalar() && &type == &Cfg::CmpExpression::kType) {
        return ReadComparison(record);
    }
    const bool isFilter =
        &type == &Cfg::Condition::kType || &type == &Cfg::EvtFilter::kType || &type == &Cfg::Trace::kType;
    return record.IsScalar() && isFilter ? ReadFilter(record) : ReadInFieldOrder(record, type);
}

Source::List ElementsOfList(const Source& list, const Cfg::ValueType& elementType)
{
    if (!IsKeyedList(list, elementType)) {
        return list.OneOrMany();
    }
    Source::List elements;
    for (const auto& [first, others] : list.Entries()) {
        Source::List values = others.OneOrMany();
        // `RssIDWood: 5` becomes [RssIDWood, 5]. A key has no place of its own and takes that of
        // its value.
        values.insert(values.begin(), Source(others.Where(), first));
        elements.emplace_back(others.Where(), std::move(values));
    }
    return elements;
}

std::string TextOfRange(const Source& range)
{
    if (!range.IsList()) {
        return range.Text();
    }
    if (range.Items().size() != 2) {
        range.Fail("a range has two bounds");
    }
    const auto bound = [](const Source& value) {
        // An open bound becomes an empty text: [null, 1h] gives "[,3600000]".
        if (value.IsNull()) {
            return std::string();
        }
        const std::optional<int64_t> duration = TryReadDuration(value);
        return duration ? ToString(*duration) : value.Text();
    };
    return Format("[{0},{1}]", bound(range.Items()[0]), bound(range.Items()[1]));
}

} // namespace baker
