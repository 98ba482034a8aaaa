#pragma once

namespace base {

/// The one `T` of the process. It is made on first use and never destroyed, so the order of statics cannot matter.
template <class T>
T& Immortal()
{
    static T* const instance = new T;
    return *instance;
}

} // namespace base
