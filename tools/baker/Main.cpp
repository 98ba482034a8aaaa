#include "animbaker/BakedModelKind.h"
#include "baker/Baker.h"
#include "base/files/File.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "base/text/Format.h"
#include "boot/RegisterTypes.h"
#include "mapgen/MapFileKind.h"
#include "publisher/PatchFolder.h"
#include "publisher/VersionFileStep.h"
#include "tablebaker/TableStep.h"
#include "waterbaker/WaterBakeStep.h"

#include <CLI/CLI.hpp>

#include <iostream>

// The bake draws the sea's wave frames with Mesa's software renderer, which is not built with ThreadSanitizer: as in
// the tests, reports with a frame inside the driver are dropped.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n";
}

namespace {

/// The kinds and steps beyond the baker's own, steps in the order in which they run.
void Extend(baker::Baker& baker)
{
    baker.AddKind(animbaker::BakedModelKind());
    baker.AddKind(mapgen::MapFileKind());
    baker.AddKind(mapgen::MapModelKind());
    baker.AddStep(std::make_unique<baker::TableStep>());
    baker.AddStep(std::make_unique<waterbaker::WaterBakeStep>());
    // It lists what the others have written, so it stays last.
    baker.AddStep(std::make_unique<publisher::VersionFileStep>());
}

std::string StampOfThisProgram()
{
    constexpr const char* kSelf = "/proc/self/exe";
    return base::Concat(base::File::Size(kSelf), " ", base::File::LastWriteTimeUtc(kSelf).Ticks());
}

} // namespace

int main(int argc, char** argv)
{
    baker::BakeOptions options;
    std::string patchFolder;
    CLI::App app("Bakes Q7's content into the folder that the client reads.");
    app.add_option("content", options.ContentFolder, "The folder of YAML and GLSL sources")->required();
    app.add_option("output", options.OutputFolder, "The folder to fill")->required();
    app.add_option("--patch", patchFolder, "Also fill this folder, one version's on a content server");
    CLI11_PARSE(app, argc, argv);
    options.ToolStamp = StampOfThisProgram();

    Q7::ScriptCore::RegisterClientTypes();
    baker::Baker baker(options);
    Extend(baker);
    const baker::BakeResult result = baker.Run();
    base::FreeReleasedObjects();

    for (const std::string& error : result.Errors) {
        std::cerr << error << '\n';
    }
    if (!result.Errors.empty()) {
        return EXIT_FAILURE;
    }
    const auto publish = [&] { publisher::WritePatchFolder(options.OutputFolder, patchFolder); };
    if (!patchFolder.empty() && !base::Guarded(publish)) {
        return EXIT_FAILURE;
    }
    std::cout << base::Format("{0} assets; bundles baked: {1}\n", result.AssetCount, result.Baked.size());
    return EXIT_SUCCESS;
}
