#include "engine/host/SoundLibraryMessages.h"

#include "base/object/Immortal.h"

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

/// The library's own name for the function that takes over its error messages, and the form of such a function.
constexpr const char* kSetHandler = "snd_lib_error_set_handler";
using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetHandler = int (*)(Handler handler);

struct Kept
{
    std::mutex Lock;
    std::string Last;
};

Kept& Messages()
{
    return base::Immortal<Kept>();
}

void SetLast(std::string text)
{
    Kept& kept = Messages();
    const std::scoped_lock lock(kept.Lock);
    kept.Last = std::move(text);
}

// The library hands over a printf format and its arguments, which only a C variadic function can take.
void Keep(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* format, ...)
{
    std::array<char, 512> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    SetLast(text.data());
}

SetHandler HandlerSetterOf(void* library)
{
    return library ? reinterpret_cast<SetHandler>(dlsym(library, kSetHandler)) : nullptr;
}

} // namespace

SoundLibraryMessages::SoundLibraryMessages() : m_Library(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
{
    SetLast({});
    if (const SetHandler set = HandlerSetterOf(m_Library)) {
        set(&Keep);
    }
}

SoundLibraryMessages::~SoundLibraryMessages()
{
    if (const SetHandler set = HandlerSetterOf(m_Library)) {
        set(nullptr);
    }
    if (m_Library) {
        dlclose(m_Library);
    }
}

std::string SoundLibraryMessages::Last()
{
    Kept& kept = Messages();
    const std::scoped_lock lock(kept.Lock);
    return kept.Last;
}

} // namespace engine
