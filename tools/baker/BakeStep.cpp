/*
 * Helpers for steps that read YAML files of their own: one recognises the files by name, the other
 * walks through their entries.
 */
#include "baker/BakeStep.h"

#include "baker/ErrorList.h"
#include "baker/source/PieceLibrary.h"
#include "baker/source/Substitution.h"
#include "baker/source/Yaml.h"

namespace baker {

bool BakeStep::IsFileOfKind(const std::string& name, const std::string& kind)
{
    const std::string ending = kind + ".yaml";
    // The added slash makes the match cover the whole name: for the kind "shaders", "shaders.yaml"
    // matches but "myshaders.yaml" does not.
    return ("/" + name).ends_with("/" + ending) || name.ends_with("." + ending);
}

void BakeStep::ForEachEntry(StepContext& context, const std::function<void(const Source::Entry&)>& visit)
{
    for (const std::string& file : context.Files) {
        Source::Map entries;
        // An unreadable file leaves the map empty, and the loop goes on to the next file.
        context.Errors.Attempt([&] { entries = ReadYamlFile(file).Entries(); });
        for (const Source::Entry& entry : entries) {
            context.Errors.Attempt(
                [&] { std::ranges::for_each(SubstituteEntry(entry, context.Pieces.Constants()), visit); });
        }
    }
}

} // namespace baker
