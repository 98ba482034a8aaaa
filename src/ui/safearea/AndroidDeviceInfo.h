#pragma once

namespace QEL {

/// What the Java side says about the phone. Everything is 0 on another machine. Main thread only.
struct AndroidDeviceInfo
{
    /// Read once, on first use.
    static const AndroidDeviceInfo& I();
    static AndroidDeviceInfo Read();

    /// These versions have notches but do not report them.
    bool IsAndroid8() const { return SDK_INT == 26 || SDK_INT == 27; }

    /// The API level.
    int SDK_INT = 0;
    /// The whole display in pixels; on Android 8 only.
    int RealScreenX = 0;
    int RealScreenY = 0;
};

} // namespace QEL
