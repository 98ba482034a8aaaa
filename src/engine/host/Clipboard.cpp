/*
 * Each call asks SDL anew whether video is up and picks the store by that; text never moves
 * between the two.
 */
#include "engine/host/Clipboard.h"

#include <SDL.h>

#include <memory>

namespace engine {

namespace {

std::string g_PrivateText;

bool HasDesktop()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

std::string Clipboard::Text()
{
    if (!HasDesktop()) {
        return g_PrivateText;
    }
    // The caller owns the string SDL returns and must release it with SDL_free.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Clipboard::SetText(const std::string& text)
{
    if (HasDesktop()) {
        SDL_SetClipboardText(text.c_str());
    } else {
        g_PrivateText = text;
    }
}

} // namespace engine
