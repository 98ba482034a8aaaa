#pragma once

#include <string>

namespace engine {

/// While it exists, what the system's sound library would print to the terminal on its own is kept instead, so that
/// a machine without a sound card says why in one line of the log rather than in the library's own pages of errors.
/// Without that library it does nothing. Any thread may call `Last()`; the library may report from its own threads.
class SoundLibraryMessages
{
public:
    SoundLibraryMessages();
    SoundLibraryMessages(const SoundLibraryMessages&) = delete;
    SoundLibraryMessages& operator=(const SoundLibraryMessages&) = delete;
    /// The library prints its own messages again.
    ~SoundLibraryMessages();

    /// The last message that the library reported meanwhile; empty when it reported none.
    static std::string Last();

private:
    void* m_Library = nullptr;
};

} // namespace engine
