#pragma once

#include <stdexcept>

namespace engine {

/// A host could not start. The message is meant for the player.
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Gives the engine a screen, a GL context and input for as long as it lives. One at a time, on the main thread.
class Host
{
public:
    virtual ~Host() = default;

    /// Passes on what happened since the last call: input, a new size, pause and resume, the wish to quit.
    virtual void PollEvents() = 0;
    /// Shows the frame that was just drawn.
    virtual void Present() = 0;
};

} // namespace engine
