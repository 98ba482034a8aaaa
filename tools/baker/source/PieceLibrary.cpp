/*
 * Keeps constants and pieces by name and expands `use`. Resolve settles a map's own `use` first
 * and then goes into the entries of the result. For that, Instantiate fills in a piece's
 * parameters, and ResolveOwnUse merges the pieces and lays the user's entries on top. Constants
 * are substituted when they are looked up, so they may be added in any order, but before the first
 * lookup that needs them.
 */
#include "baker/source/PieceLibrary.h"

#include "baker/source/Merge.h"

#include <algorithm>

namespace baker {

namespace {

// Both nesting and chains of pieces count towards this, so a piece that uses itself ends in an
// error instead of a stack overflow.
constexpr int kMaxDepth = 100;

void AddUnique(std::unordered_map<std::string, Source>& table, const std::string& name, const Source& value)
{
    // emplace leaves an earlier entry alone and returns it, which gives the message its place.
    const auto [existing, added] = table.emplace(name, value);
    if (!added) {
        value.Fail("'" + name + "' is already defined at " + existing->second.Where().ToString());
    }
}

bool HasChild(const Source& node, const std::string& path)
{
    // Just the first step of the path counts: "/A/B" asks for "/A".
    return node.Has(path.substr(0, path.find('/', 1)));
}

/// Moves the children that the piece does not have into its slot.
Source FillSlot(const Source& piece, const Source& user)
{
    if (!piece.Has("slot")) {
        return user;
    }
    const std::string slot = piece["slot"].Text();
    Source::Map entries = user.Entries();
    for (auto& [key, value] : entries) {
        if (IsChildKey(key) && !HasChild(piece, key)) {
            // With the slot Body, the user's "/Hat" becomes "/Body/Hat", which NestChildPaths
            // later turns into nested maps.
            key = "/" + slot + key;
        } else if (key == "slot" && !HasChild(piece, "/" + value.Text())) {
            // The user's own slot moves along with its child, so that children from a further user
            // still land inside it.
            value = Source(value.Where(), slot + "/" + value.Text());
        }
    }
    return {user.Where(), std::move(entries)};
}

Source ApplyRemovals(const Source& map)
{
    Source result = map.Without("remove");
    for (const Source& name : map["remove"].OneOrMany()) {
        // A name must exist when its turn comes, so naming one twice fails as well.
        if (!result.Has(name.Text())) {
            name.Fail("there is no '" + name.Text() + "' to remove");
        }
        result = result.Without(name.Text());
    }
    return result;
}

} // namespace

// The scope's function holds `this`, so the library must stay where it is in memory.
PieceLibrary::PieceLibrary(AssetFinder findAsset)
    : m_FindAsset(std::move(findAsset)), m_ConstantScope([this](const std::string& name) { return FindConstant(name); })
{}

void PieceLibrary::AddConstant(const std::string& name, const Source& value)
{
    AddUnique(m_Constants, name, value);
}

void PieceLibrary::AddPiece(const std::string& name, const Source& body)
{
    AddUnique(m_Pieces, name, body);
}

Source PieceLibrary::Resolve(const Source& value, int depth) const
{
    if (value.IsList()) {
        Source::List items = value.Items();
        for (Source& item : items) {
            item = Resolve(item, depth + 1);
        }
        return {value.Where(), std::move(items)};
    }
    if (!value.IsMap()) {
        return value;
    }
    const Source own = ResolveOwnUse(value, depth);
    // Once a `use` is settled, FillSlot has read the slot, and it must not remain as a field.
    // Pieces within pieces go through ResolveOwnUse, which keeps it for the next user.
    Source::Map entries = (value.Has("use") ? own.Without("slot") : own).Entries();
    for (Source::Entry& entry : entries) {
        if (entry.Value.IsMap() || entry.Value.IsList()) {
            entry.Value = Resolve(entry.Value, depth + 1);
        }
    }
    return {value.Where(), std::move(entries)};
}

std::optional<Source> PieceLibrary::FindConstant(const std::string& name) const
{
    const auto found = m_Constants.find(name);
    if (found == m_Constants.end()) {
        return std::nullopt;
    }
    // The open constants are those now being substituted. If a needs b and b needs a, the second
    // lookup of a finds it still open.
    if (std::ranges::find(m_OpenConstants, name) != m_OpenConstants.end()) {
        found->second.Fail("the constant '" + name + "' is defined by itself");
    }
    m_OpenConstants.push_back(name);
    // The name is taken off on failure too, or a later lookup would wrongly report a loop.
    try {
        Source value = Substitute(found->second, m_ConstantScope);
        m_OpenConstants.pop_back();
        return value;
    } catch (...) {
        m_OpenConstants.pop_back();
        throw;
    }
}

Source PieceLibrary::ResolveOwnUse(const Source& map, int depth) const
{
    if (depth > kMaxDepth) {
        map.Fail("a piece uses itself");
    }
    if (!map.Has("use")) {
        return ApplyRemovals(NestChildPaths(map));
    }
    Source base(map.Where());
    std::vector<std::string> parameters;
    for (const Source& name : map["use"].OneOrMany()) {
        // Later pieces win over earlier ones. Uses deeper inside the piece stay unresolved here,
        // so that the overrides can still change their parameters.
        base = Merge(base, ResolveOwnUse(Instantiate(name, map, parameters), depth + 1));
    }
    // Arguments have done their work in Instantiate and would otherwise end up as fields.
    Source overrides = map.Without("use");
    for (const std::string& parameter : parameters) {
        overrides = overrides.Without(parameter);
    }
    // Removals go last, since they name entries that come from the pieces.
    return ApplyRemovals(NestChildPaths(Merge(base, FillSlot(base, overrides))));
}

Source PieceLibrary::Instantiate(const Source& name, const Source& user, std::vector<std::string>& parameters) const
{
    const auto piece = m_Pieces.find(name.Text());
    if (piece == m_Pieces.end()) {
        // A piece wins over an asset of the same name. An asset declares no parameters, so the
        // user's entries all stay overrides.
        if (std::optional<Source> asset = m_FindAsset(name)) {
            return *asset;
        }
        name.Fail("unknown piece '" + name.Text() + "'");
    }
    const Source declared = piece->second["params"];
    Source::Map arguments;
    // Parameters are settled in order, so a default may refer to those before it as well as to
    // constants. Each name is also reported back, for the caller to strip.
    for (const auto& [parameter, fallback] : declared.Entries()) {
        Source value =
            user.Has(parameter) ? user[parameter] : Substitute(fallback, NestedScope(arguments, Constants()));
        arguments.push_back({parameter, std::move(value)});
        parameters.push_back(parameter);
    }
    return Substitute(piece->second.Without("params"), NestedScope(std::move(arguments), Constants()));
}

} // namespace baker
