/*
 * Runs the whole check: reads the list and the baked assets, gathers the uses from code, content,
 * tables and registries into one vector, resolves them and prints the outcome. The list is read
 * first, so a malformed one throws before anything is gathered. The exit code depends on the
 * faults alone, not on what is listed for information.
 */
#include "namecheck/RunCheck.h"

#include "base/files/File.h"
#include "base/text/Format.h"
#include "namecheck/CodeNames.h"
#include "namecheck/ContentFolders.h"
#include "namecheck/ContentNames.h"
#include "namecheck/NameCheck.h"
#include "namecheck/RegistryNames.h"
#include "namecheck/StoredTypes.h"
#include "namecheck/TableNames.h"

#include <ostream>

namespace namecheck {

int RunNameCheck(const CheckPlaces& places, std::ostream& report, std::ostream& faults)
{
    const std::vector<MissingOnPurpose> listed = ReadMissingOnPurpose(base::File::ReadText(places.List));
    const std::vector<BakedAsset> assets = ReadBakedAssets(places.Content);
    KnownNames known(places.Content, assets);

    // The search through the code needs the folders found among the assets, so the assets must be
    // read before it.
    FoundNames code = FindCodeNamesBelow(places.Root, FindFolders(assets));
    // Only Uses is moved out; Unfollowed stays in place for the listing below.
    std::vector<NameUse> uses = std::move(code.Uses);
    // The elements of a braced list are const, so each is copied into `more`, and the strings of
    // that copy can then be moved on.
    for (std::vector<NameUse> more : {FindContentNames(assets), FindMapConfigNames(assets), FindStoredTypes(assets),
                                      FindTableNames(places.Content), FindRegistryNames()}) {
        uses.insert(uses.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const CheckResult result = CheckNames(uses, known, listed, places.List);
    if (places.ShowNames) {
        for (const NameUse& use : uses) {
            report << KindWord(use.Kind) << ' ' << use.Name << "  " << use.Where << '\n';
        }
    }

    // Unfollowed arguments never join the uses, so they neither count as names nor fail the check.
    if (places.ShowUnfollowed) {
        for (const NameUse& call : code.Unfollowed) {
            report << "unfollowed " << KindWord(call.Kind) << ' ' << call.Where << "  " << call.Name << '\n';
        }
        report << code.Unfollowed.size() << " arguments of lookups that the check cannot follow\n";
    }

    std::string counts;
    // Kinds without a use are absent, and the map keeps the order of the enumerators: "4 window (9
    // uses), 12 text (30 uses)".
    for (const auto& [kind, count] : result.Counts) {
        counts +=
            base::Format("{0}{1} {2} ({3} uses)", counts.empty() ? "" : ", ", count.Names, KindWord(kind), count.Uses);
    }
    report << "names looked up: " << counts << '\n';
    for (const std::string& fault : result.Faults) {
        faults << fault << '\n';
    }
    // Stale entries of the list are faults too, so the list alone can make the check fail.
    if (result.Faults.empty()) {
        return 0;
    }
    faults << base::Format("{0} faults. Mend the name or the content, or list the name in {1} with the reason why it "
                           "may be missing.\n",
                           result.Faults.size(), places.List);
    return 1;
}

} // namespace namecheck
