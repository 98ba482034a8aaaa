#pragma once

#include "core/module/IModule.h"
#include "core/singleton/Singleton.h"

namespace QEL {

/// The base of a manager that is its own singleton: `class CityMgr : public SingletonModule<CityMgr>`.
template <class T>
class SingletonModule : public Singleton<T>, public IModule
{};

template <class T>
class SingletonSubModule : public Singleton<T>, public ISubModule
{};

/// The base of a manager that can be switched off. Its `SetActive` stores `m_IsActive` and does its own switching.
template <class T, class Kind = IModule>
class SingletonActivableModule : public Singleton<T>, public Kind, public IActivable
{
public:
    void Init() override {}
    void DeInit() override {}
    bool IsActive() const final { return m_IsActive; }

protected:
    bool m_IsActive = false;
};

template <class T>
using SingletonActivableSubModule = SingletonActivableModule<T, ISubModule>;

} // namespace QEL
