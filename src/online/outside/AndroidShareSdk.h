#pragma once

#include "online/outside/OutsideSdk.h"

#include <string>

namespace QEL {

/// The phone's way to hand a text to another app: the package list and the send intent. Main thread.
class AndroidShareSdk : public OutsideSdk<AndroidShareSdk>
{
public:
    virtual ~AndroidShareSdk() = default;

    virtual bool IsInstalled(const std::string& packageName) = 0;
    /// Opens the chooser with a plain-text send intent for the package.
    virtual void SendText(const std::string& packageName, const std::string& subject, const std::string& text) = 0;
};

} // namespace QEL
