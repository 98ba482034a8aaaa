/*
 * Fills the text catalog from the files of this step, then checks the text keys used in assets and
 * writes one file per language. The checks must come after the filling, or keys declared in a
 * later file would look unknown.
 */
#include "baker/texts/TextStep.h"

#include "baker/ErrorList.h"
#include "baker/OutputFolder.h"
#include "baker/texts/TextCatalog.h"

namespace baker {
namespace {

void CheckKeysIn(const Source& value, StepContext& context)
{
    if (value.IsList()) {
        for (const Source& item : value.Items()) {
            CheckKeysIn(item, context);
        }
    } else if (value.IsMap()) {
        // Only the values of a map are checked, not its keys.
        for (const Source::Entry& entry : value.Entries()) {
            CheckKeysIn(entry.Value, context);
        }
    } else {
        context.Errors.Attempt([&] { context.Texts.CheckKey(value); });
    }
}

} // namespace

void TextStep::Run(StepContext& context)
{
    ForEachEntry(context, [&](const Source::Entry& entry) { context.Texts.Add(entry.Key, entry.Value); });
    // The keys of a broken file would be reported as unknown everywhere.
    if (context.Files.empty() || !context.Errors.IsEmpty()) {
        return;
    }
    // Errors found from here on do not keep the language files from being written.
    for (const AssetEntry& asset : context.Assets.Entries()) {
        CheckKeysIn(asset.Description, context);
    }
    for (const std::string& language : context.Texts.Languages()) {
        context.Output.Write("Config/" + language + ".bytes", context.Texts.EncodeLanguage(language));
    }
}

} // namespace baker
