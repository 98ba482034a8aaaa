/*
 * Keeps the declared assets in a deque and indexes them by lower-case file name, so that a short
 * name leads to the entry it means. `Add` refuses clashes and fills the index; `Candidates` takes
 * one slot of it and narrows that by path, `Find` narrows further by type and asking file, and
 * `Get` turns a miss into an error. The index points into the deque, so entries may be filled in
 * later, but their paths must stay as they were added.
 */
#include "baker/Catalog.h"

#include "baker/AssetKind.h"
#include "base/crypto/Hash.h"
#include "base/files/Path.h"
#include "base/text/Strings.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace baker {

namespace {

// The leading slashes make only whole path parts match: `UI/Icon.png` ends in `Icon.png`, but not
// in `con.png`.
bool EndsInParts(const std::string& path, const std::string& ending)
{
    return EndsWithIgnoreCase("/" + path, "/" + ending);
}

} // namespace

std::string AssetEntry::Name() const
{
    return Path::GetFileNameWithoutExtension(Path);
}

std::string AssetEntry::Signature() const
{
    // The file counts, since `{file: name}` and a name that several assets share are resolved from there.
    std::string text = Join("\n", std::vector{Path, Kind->Name, Bundle, Atlas, Declared.Where().FileName()});
    Description.AppendSignature(text);
    return Md5Hex(text);
}

void Catalog::Add(AssetEntry entry)
{
    std::vector<const AssetEntry*>& namesakes = m_ByLowerName[ToLower(entry.Name())];
    for (const AssetEntry* other : namesakes) {
        const std::string where = other->Declared.Where().ToString();
        if (EqualsIgnoreCase(other->Path, entry.Path)) {
            entry.Declared.Fail(entry.Path + " is already declared at " + where);
        }
        if (!other->Atlas.empty() && !entry.Atlas.empty()) {
            entry.Declared.Fail("a packed sprite named " + entry.Name() + " is already declared at " + where);
        }
    }
    // A deque that grows at its end leaves its elements in place, which keeps the stored pointers
    // valid.
    const AssetEntry& added = m_Entries.emplace_back(std::move(entry));
    namesakes.push_back(&added);
    // A file without an extension gets one key only; a second push could list it twice and make it
    // ambiguous with itself.
    if (const std::string fileName = Path::GetFileName(added.Path); fileName != added.Name()) {
        m_ByLowerName[ToLower(fileName)].push_back(&added);
    }
}

std::vector<const AssetEntry*> Catalog::Candidates(const std::string& name) const
{
    const auto namesakes = m_ByLowerName.find(ToLower(Path::GetFileName(name)));
    if (namesakes == m_ByLowerName.end()) {
        return {};
    }
    std::vector<const AssetEntry*> candidates = namesakes->second;
    std::erase_if(candidates, [&](const AssetEntry* entry) {
        // Plain files have no bundle, so a name never finds them.
        return entry->Bundle.empty() ||
               (!EndsInParts(entry->Path, name) && !EndsInParts(Path::ChangeExtension(entry->Path, ""), name));
    });
    return candidates;
}

const AssetEntry* Catalog::Find(const Source& name, const std::type_info& type) const
{
    std::vector<const AssetEntry*> matches = Candidates(name.Text());
    std::erase_if(matches, [&](const AssetEntry* entry) { return !TypeRegistry::Get(*entry->Kind->Type).IsA(type); });
    if (matches.size() <= 1) {
        return matches.empty() ? nullptr : matches[0];
    }
    const auto isLocal = [&](const AssetEntry* entry) { return entry->Declared.Where().File == name.Where().File; };
    // Two matches in the asking file are as ambiguous as none there.
    if (std::ranges::count_if(matches, isLocal) != 1) {
        name.Fail("'" + name.Text() + "' could be " + matches[0]->Path + " or " + matches[1]->Path);
    }
    return *std::ranges::find_if(matches, isLocal);
}

const AssetEntry& Catalog::Get(const Source& name, const std::type_info& type) const
{
    const AssetEntry* entry = Find(name, type);
    if (entry == nullptr) {
        name.Fail("unknown " + TypeRegistry::NameOf(type) + " '" + name.Text() + "'");
    }
    return *entry;
}

} // namespace baker
