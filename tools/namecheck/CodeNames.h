#pragma once

#include "namecheck/BuiltNames.h"
#include "namecheck/NameUse.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace namecheck {

/// The constants that headers define once, by name: a text, or a number.
struct Constant
{
    std::string Value;
    bool IsNumber = false;
};
using ConstantIndex = std::map<std::string, Constant, std::less<>>;

/// The constants of these header texts that have one value wherever they are defined.
ConstantIndex FindConstants(const std::vector<std::string_view>& headers);

/// A function that hands one of its parameters on to a lookup unchanged, and so is a lookup of that kind itself.
struct Wrapper
{
    std::string Function;
    /// The last name of its class or namespace; empty for none.
    std::string Scope;
    /// Each parameter's declaration without its name, by which a call of one of several functions of its name may be
    /// told to be another's.
    std::vector<std::string> ParameterTypes;
    size_t Argument = 0;
    /// How many parameters it has: a call with more is of another function of that name.
    size_t Parameters = 0;
    NameKind Kind = NameKind::Asset;
    /// What the lookup that it hands on to makes of the name: the sound of an audio event, a number.
    bool Event = false;
    bool Numbers = false;
    /// For a function whose parameter is the kind of asset that it asks these display keys for
    /// ("Building.DisplayKey"): its callers name the kind. Empty for any other.
    std::vector<std::string> Keys = {};
    /// Where it hands the parameter on.
    std::string Where;
};

/// What the code of one file or of all hands to the lookups of the client.
struct FoundNames
{
    std::vector<NameUse> Uses;
    /// The arguments of lookups that the check cannot follow: neither a literal, nor a constant, nor a name built
    /// from a folder or a prefix and a literal. Their `Name` is the argument as the code writes it.
    std::vector<NameUse> Unfollowed;
    /// The functions whose parameter is such an argument.
    std::vector<Wrapper> Wrappers;
};

/// The names that one source file hands to the lookups of the client: the arguments of the known call sites, followed
/// as far as the code shows them (string literals, named constants, names built from a folder, root or prefix and a
/// literal, formats with a literal stem), the names of assets built so anywhere else, and the literals that are names
/// wherever they stand. Comments are passed over. `path` is what the uses name as their place; `header` is the text of
/// the file's own header, where its constants may stand, or empty; a constant that neither defines is looked for in
/// `everywhere`. `folders` gives the folders that names are built from; by default the roots of `GameConfig`.
FoundNames FindCodeNames(const std::string& path, std::string_view text, std::string_view header = {},
                         const ConstantIndex* everywhere = nullptr, const Folders* folders = nullptr);

/// The same for every source of the client below `root` (src/ and apps/), with paths relative to it. A wrapper is
/// followed too, in place of the parameter that it hands on: at each call of its name where no other file declares
/// that name; where several do, at each call that reaches it by its qualifier, its receiver's type or its scope, with
/// an argument of its parameter's kind. A wrapper that is itself a known lookup is followed at its calls already.
FoundNames FindCodeNamesBelow(const std::string& root, const Folders& folders);

/// The text with every comment turned into spaces, its lines kept.
std::string WithoutComments(std::string_view text);

} // namespace namecheck
