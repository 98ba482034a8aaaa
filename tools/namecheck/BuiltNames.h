#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace namecheck {

/// A folder that the code joins names to, as the code writes it: "GameConfig::UIResRoot",
/// "MapModule::configResDirectory()", "dataFolder()". It matches a term that is written so or ends so after "::", "->"
/// or "."; it has one value, or one for each map that the content lists.
struct Folder
{
    std::string Term;
    std::vector<std::string> Values;
    /// The map module's own, whose names go to its asset service, which reads "//" as "/".
    bool FoldsSlashes = false;
};
using Folders = std::vector<Folder>;

/// The resource roots of `GameConfig`.
Folders GameConfigFolders();

/// One text that an expression may give: its parts written out, with "{0}" in the place of each part that the code
/// alone cannot know.
struct BuiltValue
{
    std::string Text;
    /// It begins with a folder, or with "Assets/".
    bool Rooted = false;
    /// Some part is a literal or a constant.
    bool Known = false;
    /// It is made of more than one part, or by a format.
    bool Joined = false;
    /// It begins with a folder whose lookups read "//" as "/".
    bool FoldsSlashes = false;
    /// It is the path of a display key's asset, whose key is followed where the path is asked for.
    bool ByDisplayKey = false;
};

/// Follows the expressions of one source text, without its comments, as far as the text shows what they give: string
/// literals, constants, folders, their joining by `+`, `Concat`, `Path::Combine` and `Format`, `std::string(...)`, the
/// template path that `GetUIPrefabPath` makes of a name, a choice `a ? b : c`, the local variables that they are
/// kept in, an element of an array or a list of literals (`kKeys[i]`, or the variable of a loop over them), which
/// may be any of them, and a call of a function whose `return`s give a name.
class Expressions
{
public:
    /// The texts of an array or a list of literals, by its name.
    using Elements = std::function<std::optional<std::vector<std::string>>(std::string_view name)>;
    /// What a call of a function of the sources gives, by the values of its `return`s: "Utils::IconPath" for a call
    /// `Utils::IconPath(id)`, with what each argument may give. None for a function that the sources do not define so.
    using Returns = std::function<std::optional<std::vector<BuiltValue>>(
        std::string_view function, const std::vector<std::vector<BuiltValue>>& arguments)>;
    /// What the parameters of a function hold, by name, where its `return`s are followed from one of its calls.
    using Bindings = std::map<std::string, std::vector<BuiltValue>, std::less<>>;
    /// Whether a name is a parameter of the function whose body holds the place, which no constant of that name
    /// stands for.
    using Parameter = std::function<bool(std::string_view name, size_t at)>;

    /// `constant` gives the value of a named constant, or none; `elements` the texts of a named array of literals;
    /// `returns` what a call of a named function gives.
    Expressions(std::string_view code, const Folders& folders,
                std::function<std::optional<std::string>(std::string_view name)> constant, Elements elements = {},
                Returns returns = {}, Bindings bindings = {}, Parameter parameter = {});

    /// The values that the expression beginning at `at` may give; `end` is set to where it ends.
    std::vector<BuiltValue> Evaluate(size_t at, size_t& end) const;
    /// The values of the folder that a term names, none for a term that names no folder.
    std::vector<BuiltValue> FolderValues(std::string_view term) const;

private:
    std::vector<BuiltValue> Chain(size_t& at, int depth) const;
    std::vector<BuiltValue> Term(size_t& at, int depth) const;
    std::vector<BuiltValue> Named(const std::string& term, const std::string& callee,
                                  const std::vector<size_t>& arguments, bool isCall, size_t at, int depth) const;
    std::vector<BuiltValue> LocalValue(const std::string& name, size_t before, int depth) const;
    std::vector<BuiltValue> ElementValues(std::string_view name) const;
    const Folder* FolderOf(std::string_view term) const;
    void SkipSpace(size_t& at) const;
    /// Where the choice's "?" stands, when a comparison or a joining of truths begins at `at` and one follows it.
    std::optional<size_t> ChoiceAfterCondition(size_t at) const;

    std::string_view m_Code;
    const Folders& m_Folders;
    std::function<std::optional<std::string>(std::string_view)> m_Constant;
    Elements m_Elements;
    Returns m_Returns;
    Bindings m_Bindings;
    Parameter m_Parameter;
};

} // namespace namecheck
