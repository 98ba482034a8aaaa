/*
 * Binds each command-line flag and option to the field of `Options` that holds its value, so that
 * parsing writes straight into the struct the program then runs on.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <filesystem>

namespace app {

namespace {

/// The build puts the program in bin/ and the baked content beside that.
std::string ContentBesideProgram()
{
    // On Linux this link names the running program's own file, so the result does not depend on
    // the current folder: /games/q7/bin/q7 gives /games/q7/content.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

} // namespace

void Options::AddTo(CLI::App& parser)
{
    // Set before the options are bound, since `capture_default_str` below records the value held
    // at that moment for the help; --content then overwrites it.
    ContentFolder = ContentBesideProgram();
    parser.add_flag("--offscreen", Offscreen, "Draw without a window; needs no display");
    parser.add_option("--screenshot", Screenshot, "Save the last frame as a PNG file")->type_name("FILE");
    // Without this option the field stays empty, which differs from 0. A negative number is
    // refused while parsing, and the empty description keeps the range out of the help.
    parser.add_option("--quit-after", QuitAfter, "Quit after this long")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, 1e9).description(""));
    parser.add_flag("--quit-in-city", QuitInCity, "Quit once the city is shown, and print how long the start took");
    parser.add_option("--content", ContentFolder, "The baked content")->type_name("FOLDER")->capture_default_str();
    parser.add_option("--settings", SettingsFile, "The back end's addresses and keys, as docs/settings.md describes")
        ->type_name("FILE");
    parser.add_option("--data", DataFolder, "Where the player's profile is kept")->type_name("DIR");
    parser
        .add_option("--scene", Scene,
                    "Open this scene of the content instead of the game, e.g. Demo, the sample window")
        ->type_name("NAME");
    // Any other word is refused while parsing, so the field ends up as "game", "demo" or, without
    // the option, empty.
    parser
        .add_option("--world-map", WorldMap,
                    "For developers: enter the world map once the city is shown; game for the game's own, demo for "
                    "the demo host, which shows every layer of the sample world")
        ->type_name("MODE")
        ->check(CLI::IsMember({"game", "demo"}));
    parser.add_flag("--debug-draw", DebugDraw,
                    "For developers: draw the debug lines in the world, such as the fishing shark's sector");
}

} // namespace app
