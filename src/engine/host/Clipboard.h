#pragma once

#include <string>

namespace engine {

/// The desktop's clipboard while a window is open, else one private to the process. Main thread only.
class Clipboard
{
public:
    static std::string Text();
    static void SetText(const std::string& text);
};

} // namespace engine
