/*
 * Passes links in and out of the game through one state shared by the whole process. An arriving
 * link is stored and then announced to the listeners. An outgoing one must pass a check of its
 * prefix and characters before the opener that was set receives it.
 */
#include "engine/platform/Links.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Strings.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

struct State
{
    std::string LaunchUrl;
    CallbackList<const std::string&> Activated;
    Action<const std::string&> Opener;
    // Processes started by OpenOnDesktop that have not been waited for yet.
    std::vector<pid_t> Handlers;
};

bool MayOpen(std::string_view url)
{
    constexpr std::array<std::string_view, 4> prefixes = {"http://", "https://", "mailto:", "market://"};
    // The prefix is matched in any case. Bytes are compared as unsigned, since a signed char would
    // make the bytes of non-ASCII UTF-8 negative and refuse them as control characters.
    return std::ranges::any_of(prefixes,
                               [url](std::string_view prefix) { return StartsWithIgnoreCase(url, prefix); }) &&
           std::ranges::none_of(url, [](unsigned char c) { return c < ' '; });
}

} // namespace

const std::string& Links::LaunchUrl()
{
    return Immortal<State>().LaunchUrl;
}

void Links::SetLaunchUrl(std::string url)
{
    Immortal<State>().LaunchUrl = std::move(url);
}

CallbackList<const std::string&>& Links::Activated()
{
    return Immortal<State>().Activated;
}

void Links::Activate(std::string url)
{
    // Stored first, so that a listener that asks for LaunchUrl already gets the new link.
    SetLaunchUrl(url);
    Activated().Invoke(url);
}

bool Links::Open(const std::string& url)
{
    // The addresses stay out of the log: their queries may hold tokens.
    if (!MayOpen(url)) {
        LogError("Refused to open a link that is no web, mail or store address.");
        return false;
    }
    const Action<const std::string&>& opener = Immortal<State>().Opener;
    if (!opener) {
        LogWarning("There is nothing here to open a link with.");
        return false;
    }
    opener(url);
    return true;
}

void Links::SetOpener(Action<const std::string&> opener)
{
    Immortal<State>().Opener = std::move(opener);
}

void Links::OpenOnDesktop(const std::string& url)
{
    std::vector<pid_t>& handlers = Immortal<State>().Handlers;
    // With WNOHANG, waitpid gives 0 while a handler still runs, so just those stay listed.
    // Collecting the ended ones here keeps them from piling up as zombies, without blocking the
    // game.
    std::erase_if(handlers, [](pid_t handler) { return waitpid(handler, nullptr, WNOHANG) != 0; });

    std::string program = "xdg-open";
    std::string address = url;
    const std::array<char*, 3> arguments = {program.data(), address.data(), nullptr};
    pid_t handler = 0;
    if (posix_spawnp(&handler, program.c_str(), nullptr, nullptr, arguments.data(), environ) == 0) {
        handlers.push_back(handler);
    } else {
        LogError("Could not open a link: xdg-open is not installed.");
    }
}

} // namespace engine
