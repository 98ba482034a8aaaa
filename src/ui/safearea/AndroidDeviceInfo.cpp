/*
 * Reads the API level through Java and, for the two levels that need it, the real display size.
 * I() keeps the first result for the rest of the run, so values that change later, such as a size
 * after rotation, are not seen.
 */
#include "ui/safearea/AndroidDeviceInfo.h"

#include "base/log/Log.h"
#include "core/Fwd.h"
#include "engine/java/Java.h"

namespace QEL {

namespace {

/// Null on a machine that is no phone, which is not an error.
JavaObject FindVersionClass()
{
    try {
        return Java::Class("android.os.Build$VERSION");
    } catch (const JavaException&) {
        return {};
    }
}

void ReadRealSize(AndroidDeviceInfo& info)
{
    const JavaObject size = Java::New("android.graphics.Point");
    const auto windows = Java::CurrentActivity().Call<JavaObject>("getWindowManager");
    windows.Call<JavaObject>("getDefaultDisplay").Call("getRealSize", size);
    info.RealScreenX = size.Get<int>("x");
    info.RealScreenY = size.Get<int>("y");
}

} // namespace

const AndroidDeviceInfo& AndroidDeviceInfo::I()
{
    static const AndroidDeviceInfo info = Read();
    return info;
}

AndroidDeviceInfo AndroidDeviceInfo::Read()
{
    AndroidDeviceInfo info;
    // The level has to be read first, because IsAndroid8 below tests it. Without the class it
    // stays 0 and the display is never asked.
    if (const JavaObject version = FindVersionClass()) {
        Guarded([&] { info.SDK_INT = version.Get<int>("SDK_INT"); });
    }
    if (info.IsAndroid8()) {
        Guarded([&] { ReadRealSize(info); });
    }
    return info;
}

} // namespace QEL
