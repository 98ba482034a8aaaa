/*
 * Builds localized texts whose arguments can be read out of config rows. ToLocalization resolves
 * its arguments through ParseI18nArgs, which expands nested ones first, picks a parser by type
 * name and hands it a table name, a row id and the remaining strings. The parsers walk the row by
 * field name and index and finish in ParseFieldValue, which formats the value. A failed lookup
 * gives an empty string, so the rest of the text is still built.
 */
#include "game/kit/i18n/I18nUtils.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "config/records/ICfg.h"
#include "config/schema/Schema.h"
#include "config/schema/ValueType.h"
#include "config/store/Table.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/time/DurationFormat.h"

namespace Q7::ScriptGame {

namespace {

std::int64_t ParseId(std::string_view text)
{
    return ParseOr<std::int64_t>(text, 0);
}

// A negative index becomes the largest size_t and so fails the callers' range checks. Text that is
// not a number counts as 0, the first element.
size_t ParseIndex(const std::string& text)
{
    const std::int64_t index = ParseId(text);
    return index < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(index);
}

// Empty for an unknown table or row. Some callers ask it for a field without a test, so they rely
// on an empty ValueRef answering with another empty one.
Cfg::ValueRef RowValue(const std::string& cfgType, std::int64_t cfgId)
{
    const Ptr<Cfg::ICfg> row = I18nUtils::GetCfgInstance(cfgType, cfgId);
    return row ? row->AsValue() : Cfg::ValueRef();
}

// Arguments are the field and the value type: "Name" and "lc" give the localized text of the field
// Name.
std::string ParsePlainField(const std::string& cfgType, std::int64_t cfgId, const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        return {};
    }
    const Cfg::ValueRef row = RowValue(cfgType, cfgId);
    return row ? I18nUtils::ParseFieldValue(row.Field(args[0]), args[1]) : std::string();
}

// Arguments are the list field, the index and the value type, for lists whose elements are values
// rather than records.
std::string ParsePlainList(const std::string& cfgType, std::int64_t cfgId, const std::vector<std::string>& args)
{
    if (args.size() < 3) {
        return {};
    }
    const Cfg::ValueRef list = RowValue(cfgType, cfgId).Field(args[0]);
    const size_t index = ParseIndex(args[1]);
    if (!list.IsList() || index >= list.Size()) {
        return {};
    }
    return I18nUtils::ParseFieldValue(list.At(index), args[2]);
}

/// A field of an element of a list of records of one class.
I18nParser::Parser ListParser(std::string elementClass)
{
    // The class name is captured by value because the parser lives on in the table of parsers.
    // Arguments are the list field, the index, the element's field and the value type.
    return [elementClass](const std::string& cfgType, std::int64_t cfgId, const std::vector<std::string>& args) {
        if (args.size() < 4) {
            return std::string();
        }
        const Cfg::ValueRef row = RowValue(cfgType, cfgId);
        return I18nUtils::ParseFieldValue(I18nUtils::ParseFieldInList(row, args, elementClass), args[3]);
    };
}

/// The value of a named filter of an element (or of the single record) of a field holding records with filters.
std::string FilterValue(const Cfg::ValueRef& record, const std::vector<std::string>& args)
{
    const Cfg::ValueRef filters = record.Field("Filters");
    // The first filter whose FieldName equals args[2] wins, and args[3] is the type of its value.
    // The callers have already made sure of four arguments.
    for (size_t i = 0; i < filters.Size(); ++i) {
        const Cfg::ValueRef filter = filters.At(i);
        if (filter.Field("FieldName").ToString() == args[2]) {
            return I18nUtils::ParseFieldValue(filter.Field("Value"), args[3]);
        }
    }
    return {};
}

I18nParser::Parser FilterParser(std::string elementClass, bool allowsOne)
{
    return [elementClass, allowsOne](const std::string& cfgType, std::int64_t cfgId,
                                     const std::vector<std::string>& args) {
        if (args.size() < 4) {
            return std::string();
        }
        const Cfg::ValueRef field = RowValue(cfgType, cfgId).Field(args[0]);
        // A single record needs no index, but args[1] must still be present so that the filter
        // name and value type keep their places.
        if (allowsOne && field.IsRecord() && field.Type().Name == elementClass) {
            return FilterValue(field, args);
        }
        const size_t index = ParseIndex(args[1]);
        if (!field.IsList() || index >= field.Size()) {
            return std::string();
        }
        const Cfg::ValueRef element = field.At(index);
        return element.IsRecord() && element.Type().Name == elementClass ? FilterValue(element, args) : std::string();
    };
}

std::string ParseI18nArgs(const Cfg::I18nArg& arg, const Ptr<Cfg::ICfg>& config);

std::string ParseI18nArg(const Cfg::I18nArg& arg, const Ptr<Cfg::ICfg>& config)
{
    // A nested argument without a type is literal text; one with a type is resolved in turn, so a
    // row id, for example, can itself come from another row.
    return arg.Typ.empty() ? arg.Val : ParseI18nArgs(arg, config);
}

std::string ParseI18nArgs(const Cfg::I18nArg& arg, const Ptr<Cfg::ICfg>& config)
{
    std::vector<std::string> expanded;
    for (const Cfg::I18nArg& sub : arg.Args) {
        expanded.push_back(ParseI18nArg(sub, config));
    }
    const auto& parsers = I18nParser::Parsers();
    const auto parser = parsers.find(arg.Typ);
    if (parser == parsers.end()) {
        D::Error("I18n Parser not exist type::" + arg.Typ + "  val:" + arg.Val + " please check.");
        return {};
    }
    std::string table;
    std::int64_t id = 0;
    // The first three places are reserved for the marker, the table and the id. The marker,
    // "Item", "12", "Name" and "lc" under PlainField read the field Name of row 12 in Item.
    // Without the marker, the table and id come from the row passed in.
    if (!expanded.empty() && expanded[0] == I18nUtils::IS_EXT_CONFIG) {
        table = expanded.size() > 1 ? expanded[1] : "";
        id = expanded.size() > 2 ? ParseId(expanded[2]) : 0;
    } else if (config) {
        const Cfg::ValueRef row = config->AsValue();
        table = std::string(row.Type().Name);
        id = row.Field("Id").AsInteger().value_or(0);
    }
    // Starts at the fourth place whether or not the marker was given, so a parser's own arguments
    // sit at the same positions in both cases.
    const std::vector<std::string> own = expanded.size() > 3
                                             ? std::vector<std::string>(expanded.begin() + 3, expanded.end())
                                             : std::vector<std::string>();
    return parser->second(table, id, own);
}

} // namespace

namespace I18nUtils {

std::string ToLocalization(const Cfg::I18n& i18N, const Ptr<Cfg::ICfg>& config,
                           const std::vector<Cfg::I18nArg>* i18NArgs)
{
    // A given list replaces the text's own arguments even when it is empty, and then the plain
    // text is returned.
    const std::vector<Cfg::I18nArg>& args = i18NArgs ? *i18NArgs : i18N.Args;
    if (args.empty()) {
        return LocalizationMgr::Get(i18N.Id);
    }
    std::vector<std::string> texts;
    for (const Cfg::I18nArg& arg : args) {
        // A failed argument still adds an empty string, which keeps the later ones at their
        // positions in the format.
        texts.push_back(ParseI18nArgs(arg, config));
    }
    return LocalizationMgr::FormatList(i18N.Id, texts);
}

Cfg::ValueRef ParseFieldInList(const Cfg::ValueRef& instance, const std::vector<std::string>& args,
                               std::string_view elementClass)
{
    if (args.size() < 3) {
        return {};
    }
    const Cfg::ValueRef list = instance.Field(args[0]);
    const size_t index = ParseIndex(args[1]);
    if (!list.IsList() || index >= list.Size()) {
        return {};
    }
    const Cfg::ValueRef element = list.At(index);
    // The class is compared by name, so a list holding another kind of record gives nothing even
    // if it has a field called args[2].
    if (!element.IsRecord() || element.Type().Name != elementClass) {
        return {};
    }
    return element.Field(args[2]);
}

std::string ParseFieldValue(const Cfg::ValueRef& val, std::string_view type)
{
    if (!val) {
        return {};
    }
    if (type == "lc") {
        const Cfg::I18n* text = val.As<Cfg::I18n>();
        // Only the id is used, so arguments belonging to this inner text are not expanded.
        return text ? LocalizationMgr::ToLocalization(text->Id) : std::string();
    }
    if (type == "time") {
        const std::optional<std::int64_t> ms = val.AsInteger();
        // The stored value is in milliseconds and the division drops the rest: 90500 is formatted
        // as 90 seconds.
        return ms ? SCommon::Seconds2HMS(*ms / 1000) : std::string();
    }
    return val.ToString();
}

Ptr<Cfg::ICfg> GetCfgInstance(std::string_view typeName, std::int64_t id)
{
    const Cfg::TableType* table = Cfg::FindTable(typeName);
    return table ? table->Shared().GetRow(id) : nullptr;
}

} // namespace I18nUtils

namespace I18nParser {

const std::map<std::string, Parser, std::less<>>& Parsers()
{
    // The keys are the type names that arguments carry, so a new kind of argument has to be
    // entered here. For the list and filter parsers the name is also the class that elements must
    // have. "lc" and "txt" read no row: they take the table's place as their key or text.
    static const auto* const parsers = new std::map<std::string, Parser, std::less<>>{
        {"PlainField", ParsePlainField},
        {"PlainList", ParsePlainList},
        {"AssetCost", ListParser("AssetCost")},
        {"AssetAdd", ListParser("AssetAdd")},
        {"BuffArgs", ListParser("BuffArgs")},
        {"BuffBaseArgs", ListParser("BuffBaseArgs")},
        {"PlayerEffectArg", ListParser("PlayerEffectArg")},
        {"CmpExpression", ListParser("CmpExpression")},
        {"Condition", FilterParser("Condition", false)},
        {"Trace", FilterParser("Trace", false)},
        {"EvtFilter", FilterParser("EvtFilter", true)},
        {"lc", [](const std::string& cfgType, std::int64_t,
                  const std::vector<std::string>&) { return LocalizationMgr::ToLocalization(cfgType); }},
        {"txt", [](const std::string& cfgType, std::int64_t, const std::vector<std::string>&) { return cfgType; }},
    };
    return *parsers;
}

} // namespace I18nParser
} // namespace Q7::ScriptGame
