#include "base/log/Log.h"
#include "base/object/Object.h"
#include "boot/RegisterTypes.h"
#include "engine/platform/Folders.h"
#include "namecheck/RunCheck.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    namecheck::CheckPlaces places{.Root = "."};
    CLI::App app("Fails on a name that the client's code or content looks up and that resolves to nothing.");
    app.add_option("content", places.Content, "The folder that the baker filled")->required();
    app.add_option("--root", places.Root, "The checkout, whose src/ and apps/ are read");
    app.add_option("--list", places.List,
                   "The names missing on purpose (default: tools/namecheck/missing-on-purpose.txt below the root)");
    app.add_flag("--show", places.ShowNames, "Also list every name with the place that looks it up");
    app.add_flag("--unfollowed", places.ShowUnfollowed,
                 "Also list every argument of a lookup that the check cannot follow, with its place");
    CLI11_PARSE(app, argc, argv);
    if (places.List.empty()) {
        places.List = places.Root + "/tools/namecheck/missing-on-purpose.txt";
    }

    Q7::ScriptCore::RegisterClientTypes();
    // Some windows read their constants as they are made. Others look their settings up, which without the asset
    // system is only noise: the check's own faults go to the error stream, and what it throws is still logged.
    engine::Folders::Set({.ReadOnly = places.Content});
    base::SetConsoleLogLevel(base::LogLevel::Exception);
    int code = EXIT_FAILURE;
    const bool ran = base::Guarded([&] { code = namecheck::RunNameCheck(places, std::cout, std::cerr); });
    base::FreeReleasedObjects();
    return ran ? code : EXIT_FAILURE;
}
