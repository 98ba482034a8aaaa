#include "engine/host/OffscreenHost.h"

#include "engine/render/gl/GlDevice.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& reason)
{
    throw HostError("Q7 needs OpenGL ES 3.1, but " + reason +
                    ". On Debian, the packages libegl1, libgles2 and libgl1-mesa-dri provide it.");
}

EGLDisplay OpenDisplay()
{
    // libepoxy aborts the process when a library is missing, so look for them first.
    if (!epoxy_has_egl() || dlopen("libGLESv2.so.2", RTLD_LAZY) == nullptr) {
        Fail("its libraries are not installed");
    }
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        Fail("no driver can draw without a display");
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        Fail("the driver did not start");
    }
    return display;
}

/// Both on the calling thread, which need not be the one that draws.
OffscreenHost::Driver OpenDriver()
{
    EGLDisplay display = OpenDisplay();
    constexpr EGLint kVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kVersion);
    if (context == EGL_NO_CONTEXT) {
        Fail("the driver does not offer that version");
    }
    return {display, context};
}

} // namespace

std::future<OffscreenHost::Driver> OffscreenHost::StartDriver()
{
    return std::async(std::launch::async, OpenDriver);
}

OffscreenHost::OffscreenHost() : OffscreenHost(OpenDriver()) {}

OffscreenHost::OffscreenHost(std::future<Driver> driver) : OffscreenHost(driver.get()) {}

OffscreenHost::OffscreenHost(Driver driver) : m_Display(driver.Display), m_Context(driver.Context)
{
    // The rendering API is chosen per thread.
    eglBindAPI(EGL_OPENGL_ES_API);
    if (!eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context)) {
        eglDestroyContext(m_Display, m_Context);
        Fail("the driver does not offer that version");
    }
    GlDevice::Open();
}

OffscreenHost::~OffscreenHost()
{
    GlDevice::Close();
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_Display, m_Context);
    // The display is the whole process's and stays open: closing it unloads Mesa, which then leaks its statics.
}

void OffscreenHost::Present()
{
    // With no swap to wait for, this keeps frames from piling up in the driver.
    glFinish();
}

} // namespace engine
