/*
 * Translates SDL's mouse, touch, key and text events into calls on InputQueue. Positions are
 * turned into Screen's pixels with y counted from the bottom, while SDL counts from the top.
 * Fingers are matched to slots in m_Fingers, whose index is the touch id that the game sees from
 * down to up.
 */
#include "engine/host/WindowInput.h"

#include "engine/host/Screen.h"
#include "engine/input/InputQueue.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Keys whose SDL codes lie above the ASCII range and follow no common offset. The keypad's Enter
// counts as Return, and the back key as Escape.
constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
    {SDLK_UP, KeyCode::UpArrow},        {SDLK_DOWN, KeyCode::DownArrow},     {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},    {SDLK_HOME, KeyCode::Home},          {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},     {SDLK_PAGEDOWN, KeyCode::PageDown},  {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_AC_BACK, KeyCode::Escape},    {SDLK_LSHIFT, KeyCode::LeftShift},   {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
};

KeyCode ToKeyCode(SDL_Keycode key)
{
    // Up to SDLK_DELETE, 127, SDL's codes are ASCII and pass through by value: the A key is 97.
    // This relies on KeyCode using the same numbers.
    if (key <= SDLK_DELETE) {
        return static_cast<KeyCode>(key);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Keeps the distance from F1, so F3 becomes KeyCode::F1 + 2; the function keys in KeyCode
        // must stay consecutive.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    const auto* named = std::ranges::find(kNamedKeys, key, &std::pair<SDL_Keycode, KeyCode>::first);
    return named != std::end(kNamedKeys) ? named->second : KeyCode::None;
}

} // namespace

void WindowInput::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        InputQueue::MouseMove(ToScreen(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouseButton(event);
        break;
    case SDL_MOUSEWHEEL:
        InputQueue::MouseWheel({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys without a counterpart are dropped. The repeats that SDL sends for a held key are
        // passed on as further downs.
        if (const KeyCode key = ToKeyCode(event.key.keysym.sym); key != KeyCode::None) {
            InputQueue::Key(key, event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_TEXTINPUT:
        InputQueue::Text(event.text.text);
        break;
    default:
        break;
    }
}

Vector2 WindowInput::ToScreen(int x, int y) const
{
    // Aims at the middle of the point, then scales to pixels. With a factor of 2 and a height of
    // 1920, the top row y = 0 becomes 1 from the top, so 1919 from the bottom.
    const Vector2 fromTop = Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * m_PixelsPerPoint;
    return {fromTop.x, Screen::Size().y - fromTop.y};
}

void WindowInput::HandleMouseButton(const SDL_Event& event)
{
    // The place in this array is the button's number for the engine: left 0, right 1, middle 2.
    // SDL numbers the middle before the right, so the order here matters. Other buttons are
    // ignored.
    constexpr std::array kButtons{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    const auto button = std::ranges::find(kButtons, event.button.button);
    if (button != kButtons.end()) {
        // The move goes first, so that the press or release happens where the event says.
        InputQueue::MouseMove(ToScreen(event.button.x, event.button.y));
        InputQueue::MouseButton(static_cast<int>(button - kButtons.begin()), event.type == SDL_MOUSEBUTTONDOWN);
    }
}

void WindowInput::HandleFinger(const SDL_Event& event)
{
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // A touchpad reports fingers too, but they only steer the mouse.
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) {
        return;
    }
    const bool comesDown = event.type == SDL_FINGERDOWN;
    // A finger coming down looks for the first empty slot, any other event for the slot that holds
    // its id. If fingers 0 and 1 are down and 0 lifts, the next finger becomes 0 while the other
    // stays 1.
    const auto slot = std::ranges::find(m_Fingers, comesDown ? std::nullopt : std::optional(finger.fingerId));
    if (slot == m_Fingers.end()) {
        // With all slots taken a new finger is ignored, and so are its later moves and its lift,
        // since its id was never stored.
        return;
    }
    const int id = static_cast<int>(slot - m_Fingers.begin());
    // SDL gives finger positions as fractions of the window: a y of 0.25 on a height of 1920
    // becomes 1440 from the bottom.
    const Vector2 position = Vector2::Scale({finger.x, 1 - finger.y}, Screen::Size());
    if (comesDown) {
        *slot = finger.fingerId;
        InputQueue::TouchDown(id, position);
    } else if (event.type == SDL_FINGERMOTION) {
        InputQueue::TouchMove(id, position);
    } else {
        // Frees the slot for the next finger; `id` was worked out before and still names this one.
        slot->reset();
        InputQueue::TouchUp(id, position);
    }
}

} // namespace engine
