/*
 * Turns cells of the baked tables into uses. KindOfField first picks the fields of a table that
 * can name something, by the schema alone, and only a table with such a field has its rows read.
 * The value of a cell then decides whether it counts as a use.
 */
#include "namecheck/TableNames.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/schema/Schema.h"
#include "config/schema/ValueRef.h"
#include "config/store/Table.h"
#include "namecheck/TableRows.h"

#include <set>

namespace namecheck {

namespace {

/// What a field of a row names, by the field's name and type; none when it names nothing.
std::optional<NameKind> KindOfField(const Cfg::FieldType& field)
{
    // Compared with the lowered field name, so an entry with a capital would never match.
    static const std::set<std::string, std::less<>> kPictures{"icon",   "queueicon",   "avatar",
                                                              "banner", "bannerimage", "background"};
    const std::string lower = base::ToLower(field.Name);
    switch (field.Type->Kind) {
    case Cfg::ValueKind::Int:
        // A display key is matched anywhere in the name, so "BigDisplayKey2" counts, but a
        // picture's name must match whole, so "IconId" does not.
        if (lower.find("displaykey") != std::string::npos || kPictures.contains(lower)) {
            return NameKind::DisplayKey;
        }
        return std::nullopt;
    case Cfg::ValueKind::String:
        // "HitAudio" is a sound; "AudioPath" does not end in the word and goes on to be a text.
        if (lower.ends_with("audio") || lower == "voice") {
            return NameKind::Sound;
        }
        if (lower == "animationname") {
            return NameKind::Clip;
        }
        // A text field that holds a key, which the baker checks only in fields of texts.
        return NameKind::Text;
    default:
        return std::nullopt;
    }
}

} // namespace

std::vector<NameUse> FindTableNames(const std::string& contentFolder)
{
    std::vector<NameUse> uses;
    for (const Cfg::TableType* type : Cfg::AllTables()) {
        std::vector<std::pair<const Cfg::FieldType*, NameKind>> fields;
        for (const Cfg::FieldType& field : type->Row->Fields) {
            if (const std::optional<NameKind> kind = KindOfField(field)) {
                // Points into the schema's own list and not at a copy, so it still holds while the
                // rows are read.
                fields.emplace_back(&field, *kind);
            }
        }
        if (fields.empty()) {
            continue;
        }
        base::New<TableRows>(*type, contentFolder)->ForEach([&](const Cfg::ValueRef& row) {
            for (const auto& [field, kind] : fields) {
                const std::string name = row.Field(*field).ToString();
                // Numbers are compared as text, so "0" stands for zero here. A text counts only
                // with its prefix: "LC_Shop" is a key, "Shop" is not.
                if (!name.empty() && name != "0" && (kind != NameKind::Text || name.starts_with("LC_"))) {
                    uses.push_back(
                        {kind, name,
                         base::Format("table {0}, row {1}, {2}", type->Name, row.Field("Id").ToString(), field->Name)});
                }
            }
        });
    }
    return uses;
}

} // namespace namecheck
