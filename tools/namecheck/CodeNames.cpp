#include "namecheck/CodeNames.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Regex.h"
#include "core/app/GameConfig.h"
#include "ui/window/UIWnd.h"

#include <algorithm>
#include <map>
#include <set>

namespace namecheck {

namespace {

/// A place in the code where a lookup is given a name, as a pattern over the source text without its comments. Its
/// group `lit` is the name written out; `id` a constant that holds it (see `ConstantValue`); `root` one of the
/// resource roots of `GameConfig`, which the name follows; `event` marks an audio event, whose sound's name follows
/// its prefix; `table` the class of the table whose row is named; `asset` the kind of asset that a display key must
/// have.
struct CallSite
{
    NameKind Kind;
    std::string Pattern;
};

std::vector<CallSite> CallSites()
{
    // A literal or a constant, as the argument of a call.
    const std::string argument = R"re((?:"(?<lit>[^"\\]+)"|(?:\w+::)*(?<id>[A-Za-z_]\w*))\s*[,);])re";
    // The whole argument of a call, written out.
    const std::string literal = R"re("(?<lit>[^"\\]+)"\s*[,)])re";
    // The constants of a kind, by the words their names end with.
    const auto constant = [](std::string_view names) {
        return base::Concat(R"re(constexpr\s+(?:const\s+char\s*\*|std::string_view)\s+)re", names,
                            R"re(\s*=\s*"(?<lit>[^"\\]+)")re");
    };
    return {
        // Every key of the language files begins so; one that ends in "_" is the start of a key made by concatenation,
        // and one with "{0}" a format, which some key must fit.
        {NameKind::Text, R"re("(?<lit>LC_[A-Za-z0-9_]*(?:[A-Za-z0-9]|\{\d+\}))")re"},
        {NameKind::Window, R"re(WndMgr::(?:Show|Hide|Get|IsShow\w*)\(\s*)re" + literal},
        {NameKind::Window, R"re(WndRegistry::Find\(\s*)re" + literal},
        {NameKind::Template, R"re(\bUIView\(\s*)re" + literal},
        {NameKind::Asset, R"re("(?<lit>Assets/[^"{]*\.[A-Za-z0-9]+)")re"},
        {NameKind::Asset, R"re(GameConfig::(?<root>\w+Res\w*|ResRoot)\s*\+\s*(?:std::string\()?)re" + argument},
        {NameKind::Asset, R"re(\bResources::Load(?:<[^<>]*>)?\(\s*)re" + literal},
        {NameKind::Clip, R"re(\b(?:Play|CrossFade|IsPlaying|GetState|PlayAnimation)\(\s*)re" + argument},
        // The acts' event keys and sets share the words of the clips' constants.
        {NameKind::Clip, constant(R"re((?!CActEv|ActSet)(?:\w*Anim(?:Name|State)?|Animation\w+))re")},
        {NameKind::Sound, constant(R"re(\w*Sound)re")},
        {NameKind::Sound, R"re((?<!SDKAudioMgr::)\b(?:PlayEvent|StopEvent)\(\s*)re" + argument},
        // The audio's own events, which name their sound after "Play_" or "Stop_".
        {NameKind::Sound, R"re(\bSDKAudioMgr::PlayEvent(?<event>)\(\s*)re" + argument},
        {NameKind::Table, R"re(\bCfg::FindTable\(\s*)re" + literal},
        {NameKind::Row, R"re(\bXCfg::(?<table>\w+)::I\(\)\.Get\(\s*(?<lit>\d+)\s*\))re"},
        // The game's own pictures and models are numbered from 1511000000.
        {NameKind::DisplayKey, R"re((?<![\w.])(?<lit>1511\d{6})(?![\w.]))re"},
        // A display key with the kind of asset asked for, which the key must have.
        {NameKind::DisplayKey, R"re(\bToDisplayKeyAssetPath\(\s*(?:(?<lit>\d+)|(?:\w+::)*(?<id>[A-Za-z_]\w*))\s*)re"
                               R"re((?:\)|,\s*(?:QEL::)?DisplayKeyType::(?<asset>\w+)\s*\)))re"},
        {NameKind::Type, R"re(\bTypeRegistry::(?:Create|Find)(?:<[^<>]*>)?\(\s*)re" + literal},
        // The map's list of layers, whose kinds it makes by name.
        {NameKind::Type, R"re(\{\s*"Layer\w*"\s*,\s*\{\s*"(?<lit>\w+)")re"},
    };
}

const std::map<std::string, std::string, std::less<>>& ResourceRoots()
{
    static const std::map<std::string, std::string, std::less<>> roots{
        {"ResRoot", QEL::GameConfig::ResRoot},
        {"UIResRoot", QEL::GameConfig::UIResRoot},
        {"EffectResRoot", QEL::GameConfig::EffectResRoot},
        {"ConfigResRoot", QEL::GameConfig::ConfigResRoot},
        {"MapResRoot", QEL::GameConfig::MapResRoot},
        {"MapResOther", QEL::GameConfig::MapResOther},
    };
    return roots;
}

const std::vector<std::pair<NameKind, base::Regex>>& CompiledSites()
{
    static const std::vector<std::pair<NameKind, base::Regex>> compiled = [] {
        std::vector<std::pair<NameKind, base::Regex>> sites;
        for (const CallSite& site : CallSites()) {
            sites.emplace_back(site.Kind, base::Regex(site.Pattern));
        }
        return sites;
    }();
    return compiled;
}

const std::string* GroupText(const base::RegexMatch& match, std::string_view name)
{
    for (const base::RegexGroup& group : match.Groups) {
        if (group.Name == name && group.Success) {
            return &group.Value;
        }
    }
    return nullptr;
}

/// The value of a constant that the file or its header defines, else the one that the client's headers define under
/// that name alone; or none. A text, or a number for the kinds that are numbers. A text may also be the first value
/// of a member that the header declares, which content can change; a variable's first value counts for nothing.
std::optional<std::string> ConstantValue(NameKind kind, std::string_view name, std::string_view text,
                                         std::string_view header, const ConstantIndex* everywhere)
{
    const bool numbers = kind == NameKind::DisplayKey || kind == NameKind::Row;
    const std::string value = base::Concat(
        base::Regex::Escape(name), R"re(\s*(?:=|\{)\s*(?:std::string\()?(?:"(?<lit>[^"\\]*)"|(?<num>\d+)\b))re");
    const base::Regex constant(base::Concat(R"re(\b(?:constexpr|const)\b[^;=(){}]*\b)re", value));
    const base::Regex member(base::Concat(R"re(^\s*[\w:<>]+\s+)re", value), {.Multiline = true});
    for (const auto& [place, definition] : {std::pair{text, &constant}, {header, &constant}, {header, &member}}) {
        if (const std::optional<base::RegexMatch> found = definition->Match(place)) {
            const std::string* number = GroupText(*found, "num");
            if (number && definition == &constant) {
                return numbers && *number != "0" ? std::optional(*number) : std::nullopt;
            }
            if (!number) {
                return numbers ? std::nullopt : std::optional((*found)["lit"]);
            }
        }
    }
    if (everywhere) {
        if (const auto found = everywhere->find(name);
            found != everywhere->end() && found->second.IsNumber == numbers) {
            return found->second.Value;
        }
    }
    return std::nullopt;
}

/// The name that a match hands over, or none when it is no name written in the code.
std::optional<std::string> NameOf(NameKind kind, const base::RegexMatch& match, std::string_view text,
                                  std::string_view header, const ConstantIndex* everywhere)
{
    std::optional<std::string> name;
    if (const std::string* literal = GroupText(match, "lit")) {
        name = *literal;
    } else if (const std::string* constant = GroupText(match, "id")) {
        name = ConstantValue(kind, *constant, text, header, everywhere);
    }
    if (!name || (kind != NameKind::Text && name->find('{') != std::string::npos)) {
        return std::nullopt; // none, or one that a format completes
    }
    if (const std::string* root = GroupText(match, "root")) {
        const auto found = ResourceRoots().find(*root);
        if (found == ResourceRoots().end()) {
            return std::nullopt;
        }
        name = found->second + *name;
    }
    if (const std::string* asset = GroupText(match, "asset")) {
        name = base::Concat(*name, ":", *asset);
    }
    if (const std::string* table = GroupText(match, "table")) {
        name = base::Concat(*table, ":", *name);
    }
    if (GroupText(match, "event")) {
        for (const std::string_view prefix : {"Play_", "Stop_"}) {
            if (name->starts_with(prefix)) {
                name = name->substr(prefix.size());
            }
        }
    }
    if (kind == NameKind::Template) {
        name = QEL::UI::UIWnd::GetUIPrefabPath(*name);
    }
    return name;
}

size_t LineAt(std::string_view text, size_t offset)
{
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace

std::string WithoutComments(std::string_view text)
{
    std::string out(text);
    enum class In
    {
        Code,
        Line,
        Block,
        Text,
        Char,
        Raw
    } in = In::Code;
    std::string rawEnd;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::Block;
                out[i] = ' ';
            } else if (c == 'R' && next == '"' &&
                       (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
                const size_t open = out.find('(', i + 2);
                if (open == std::string::npos) {
                    return out;
                }
                rawEnd = ")" + out.substr(i + 2, open - i - 2) + "\"";
                in = In::Raw;
                i = open;
            } else if (c == '"') {
                in = In::Text;
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1])))) {
                in = In::Char; // a digit separator is no character
            }
            break;
        case In::Line:
            if (c == '\n') {
                in = In::Code;
            } else {
                out[i] = ' ';
            }
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::Text:
        case In::Char:
            if (c == '\\') {
                ++i;
            } else if ((in == In::Text && c == '"') || (in == In::Char && c == '\'') || c == '\n') {
                in = In::Code;
            }
            break;
        case In::Raw:
            if (out.compare(i, rawEnd.size(), rawEnd) == 0) {
                i += rawEnd.size() - 1;
                in = In::Code;
            }
            break;
        }
    }
    return out;
}

ConstantIndex FindConstants(const std::vector<std::string_view>& headers)
{
    static const base::Regex definition(
        R"re(\bconstexpr\s+[\w:<>\s*]+?\b(?<name>[A-Za-z_]\w*)\s*(?:=|\{)\s*(?:"(?<lit>[^"\\]*)"|(?<num>\d+)\b))re");
    ConstantIndex index;
    std::set<std::string, std::less<>> repeated;
    for (const std::string_view header : headers) {
        for (const base::RegexMatch& match : definition.Matches(WithoutComments(header))) {
            const std::string* number = GroupText(match, "num");
            const ConstantIndex::mapped_type value{number ? *number : match["lit"], number != nullptr};
            const auto [found, isNew] = index.try_emplace(match["name"], value);
            if (!isNew && (found->second.Value != value.Value || found->second.IsNumber != value.IsNumber)) {
                repeated.insert(match["name"]);
            }
        }
    }
    for (const std::string& name : repeated) {
        index.erase(name);
    }
    return index;
}

std::vector<NameUse> FindCodeNames(const std::string& path, std::string_view text, std::string_view header,
                                   const ConstantIndex* everywhere)
{
    const std::string code = WithoutComments(text);
    const std::string headerCode = WithoutComments(header);
    std::vector<NameUse> uses;
    for (const auto& [kind, pattern] : CompiledSites()) {
        for (const base::RegexMatch& match : pattern.Matches(code)) {
            if (std::optional<std::string> name = NameOf(kind, match, code, headerCode, everywhere)) {
                uses.push_back({kind, std::move(*name), base::Concat(path, ":", LineAt(code, match.Offset()))});
            }
        }
    }
    return uses;
}

std::vector<NameUse> FindCodeNamesBelow(const std::string& root)
{
    struct Source
    {
        std::string Path;
        std::string Text;
    };
    std::vector<Source> sources;
    std::map<std::string, size_t, std::less<>> byPath;
    for (const char* folder : {"src", "apps"}) {
        for (const char* pattern : {"*.h", "*.cpp"}) {
            for (const std::string& file : base::Directory::GetFiles(base::Path::Combine(root, folder), pattern,
                                                                     base::Directory::Search::Recursive)) {
                byPath[file] = sources.size();
                sources.push_back({file, base::File::ReadText(file)});
            }
        }
    }
    std::vector<std::string_view> headers;
    for (const Source& source : sources) {
        if (source.Path.ends_with(".h")) {
            headers.push_back(source.Text);
        }
    }
    const ConstantIndex everywhere = FindConstants(headers);

    std::vector<NameUse> uses;
    for (const Source& source : sources) {
        std::string_view header;
        if (source.Path.ends_with(".cpp")) {
            const auto found = byPath.find(source.Path.substr(0, source.Path.size() - 4) + ".h");
            header = found == byPath.end() ? std::string_view() : std::string_view(sources[found->second].Text);
        }
        const std::string relative = source.Path.substr(root.size() + (root.ends_with('/') ? 0 : 1));
        std::vector<NameUse> found = FindCodeNames(relative, source.Text, header, &everywhere);
        uses.insert(uses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return uses;
}

} // namespace namecheck
