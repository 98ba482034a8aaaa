#pragma once

#include "ui/touch/ITouchManagerImpl.h"

namespace QEL {

/// Where the map gets its touches. They come from one source, and know what the UI under their press blocks.
/// Main thread only.
class TouchManager
{
public:
    /// Installs the source, by default the fingers on the screen. The first one stays for good.
    static void Init(Ptr<ITouchManagerImpl> source = {});

    // These need a source.
    static int touchCount();
    static int deviceTouchCount();
    static Ptr<ITouch> GetTouch(int index);

    // These do nothing without one.
    static void ClearTouches();
    static void Update();
    static void RegisterTouch();
    static void UnRegisterTouch();
};

} // namespace QEL
