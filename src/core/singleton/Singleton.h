#pragma once

#include "base/object/Ref.h"
#include "core/Fwd.h"

namespace QEL {

/// The base of a process-wide manager: `class CityMgr : public Singleton<CityMgr>`, reached as `CityMgr::I()`.
/// The instance is made on first use, by its public default constructor, and lives until the process ends.
template <class T>
class Singleton : public Object
{
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& I()
    {
        static T* const instance = new T;
        return *instance;
    }

protected:
    Singleton() = default;
};

} // namespace QEL
