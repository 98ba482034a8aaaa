/*
 * Takes the declared tables and sets from YAML to one output file each, in phases that must keep
 * their order. First every declaration goes to the builder of its name, then the sets publish
 * their names, and only then are sets and tables built, because their values may use those names.
 */
#include "tablebaker/TableStep.h"

#include "baker/ErrorList.h"
#include "baker/OutputFolder.h"
#include "baker/source/PieceLibrary.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "tablebaker/NamedNumbers.h"
#include "tablebaker/SetBuilder.h"
#include "tablebaker/TableBuilder.h"
#include "tablebaker/ValueFiller.h"

#include <map>

namespace baker {
namespace {

// The keys are views of the names in the schema's types, which must outlive the map. Its sorted
// order is also the order of the output.
template <class Builder>
using ByName = std::map<std::string_view, Builder>;

template <class Builder, class Type>
ByName<Builder> BuildersFor(std::span<const Type* const> types)
{
    ByName<Builder> builders;
    for (const Type* type : types) {
        // A type gets its builder whether or not anything declares it, so undeclared ones are
        // built too.
        builders.try_emplace(type->Name, *type);
    }
    return builders;
}

void Declare(const std::string& heading, const Source& body, ByName<TableBuilder>& tables, ByName<SetBuilder>& sets)
{
    const std::vector<std::string> words = Split(heading, ' ');
    if (words.size() == 2 && words[0] == "table" && tables.contains(words[1])) {
        tables.at(words[1]).Add(body);
    } else if (words.size() == 2 && words[0] == "set" && sets.contains(words[1])) {
        sets.at(words[1]).Add(body);
    } else {
        body.Fail(Format("schema/config has no '{0}'; expected 'table Name' or 'set Name'", heading));
    }
}

} // namespace

void TableStep::Run(StepContext& context)
{
    auto tables = BuildersFor<TableBuilder>(Cfg::AllTables());
    auto sets = BuildersFor<SetBuilder>(Cfg::AllSets());
    ForEachEntry(context, [&](const Source::Entry& entry) {
        Declare(entry.Key, context.Pieces.Resolve(entry.Value), tables, sets);
    });

    NamedNumbers numbers;
    // The filler keeps a reference to the numbers, so it sees the names that the loop below adds.
    const ValueFiller filler(numbers, context.Texts);
    for (const auto& [name, set] : sets) {
        context.Errors.Attempt([&] { set.Publish(numbers, filler); });
    }
    // The names of a broken set would be reported as unknown everywhere.
    if (!context.Errors.IsEmpty()) {
        return;
    }
    for (const auto& [name, set] : sets) {
        context.Errors.Attempt([&] { context.Output.Write(Cfg::ConfigFilePath(name), set.Build(filler)); });
    }
    // No attempt is needed around this: Build makes one for each row, and a table with mistakes is
    // still written without those rows.
    for (const auto& [name, table] : tables) {
        context.Output.Write(Cfg::ConfigFilePath(name), table.Build(filler, context.Errors));
    }
}

} // namespace baker
