/*
 * Parses the list of names that may be missing, then judges the gathered uses against it.
 * CheckNames asks KnownNames once for each distinct pair of kind and name and keeps the answer.
 * The kept answers serve twice: first to report uses that fail and are not listed, then to report
 * entries of the list that are stale. The kind is part of the key, so a text and a sound of the
 * same name are judged apart.
 */
#include "namecheck/NameCheck.h"

#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"

#include <set>
#include <utility>

namespace namecheck {

namespace {

using Key = std::pair<NameKind, std::string>;

} // namespace

std::vector<MissingOnPurpose> ReadMissingOnPurpose(std::string_view text)
{
    std::vector<MissingOnPurpose> listed;
    size_t lineNumber = 0;
    for (const std::string& line : base::SplitLines(text)) {
        ++lineNumber;
        // Without a "#", find gives npos and substr takes the whole line. A "#" anywhere starts
        // the comment, so neither a name nor a reason can hold one.
        const std::string content = base::Trim(line.substr(0, line.find('#')));
        if (content.empty()) {
            continue;
        }
        const size_t kindEnd = content.find_first_of(" \t");
        // For a line of one word kindEnd is npos, and both searches from there give npos too, so
        // the test of nameEnd below catches a missing name as well as a missing reason.
        const size_t nameStart = content.find_first_not_of(" \t", kindEnd);
        const size_t nameEnd = content.find_first_of(" \t", nameStart);
        MissingOnPurpose entry{.Line = lineNumber};
        if (!KindOfWord(content.substr(0, kindEnd), entry.Kind)) {
            throw base::FormatError(
                base::Format("line {0}: \"{1}\" is no kind of name", lineNumber, content.substr(0, kindEnd)));
        }
        // The content is trimmed, so a blank after the name means that a reason follows: "text
        // LC_A" throws, "text LC_A unused" passes.
        if (nameEnd == std::string::npos) {
            throw base::FormatError(base::Format("line {0}: a name and the reason why it may be missing", lineNumber));
        }
        entry.Name = content.substr(nameStart, nameEnd - nameStart);
        entry.Reason = base::Trim(content.substr(nameEnd));
        listed.push_back(std::move(entry));
    }
    return listed;
}

CheckResult CheckNames(const std::vector<NameUse>& uses, KnownNames& known, const std::vector<MissingOnPurpose>& listed,
                       std::string_view listName)
{
    std::set<Key> onList;
    for (const MissingOnPurpose& entry : listed) {
        onList.insert({entry.Kind, entry.Name});
    }

    CheckResult result;
    std::map<Key, bool> resolved;
    for (const NameUse& use : uses) {
        const Key key{use.Kind, use.Name};
        // An earlier answer stays untouched, so only the first use of a key is resolved. Three
        // uses of one name count as 1 name and 3 uses.
        auto [found, isNew] = resolved.try_emplace(key, false);
        if (isNew) {
            found->second = known.Resolves(use);
            ++result.Counts[use.Kind].Names;
        }
        ++result.Counts[use.Kind].Uses;
        if (!found->second && !onList.contains(key)) {
            result.Faults.push_back(
                base::Format("{0}: {1} \"{2}\" resolves to nothing", use.Where, KindWord(use.Kind), use.Name));
        }
    }
    // Runs over the entries rather than the set, because they carry the line numbers; a stale
    // entry listed twice is reported at both lines.
    for (const MissingOnPurpose& entry : listed) {
        const auto found = resolved.find({entry.Kind, entry.Name});
        if (found == resolved.end()) {
            result.Faults.push_back(base::Format("{0}:{1}: {2} \"{3}\" is looked up nowhere; take it off the list",
                                                 listName, entry.Line, KindWord(entry.Kind), entry.Name));
        } else if (found->second) {
            result.Faults.push_back(base::Format("{0}:{1}: {2} \"{3}\" resolves now; take it off the list", listName,
                                                 entry.Line, KindWord(entry.Kind), entry.Name));
        }
    }
    return result;
}

} // namespace namecheck
