#pragma once

#include "base/object/CallbackList.h"
#include "engine/Fwd.h"

#include <string>

namespace engine {

/// Links that lead into the game and out of it. Main thread only.
class Links
{
public:
    /// The link with which the game was started or last brought up; empty if there was none.
    static const std::string& LaunchUrl();
    static void SetLaunchUrl(std::string url);

    /// Fires for each link that arrives while the game runs.
    static CallbackList<const std::string&>& Activated();
    /// For the host: such a link has arrived.
    static void Activate(std::string url);

    /// Shows an address in the user's own browser or mail program. Addresses often come from servers, so all but
    /// web, mail and store addresses are refused with an error in the log. Tells whether it was handed on.
    static bool Open(const std::string& url);

    /// Whatever shows an address. There is none until the host sets one, such as OpenOnDesktop.
    static void SetOpener(Action<const std::string&> opener);
    /// Starts the desktop's handler for the address, without a shell.
    static void OpenOnDesktop(const std::string& url);
};

} // namespace engine
