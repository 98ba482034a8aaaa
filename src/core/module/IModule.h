#pragma once

namespace QEL {

/// A long-lived manager. `ModuleMgr` calls `Init` when it is registered and `DeInit` when it is unregistered or the
/// player logs out; `DeInit` leaves it ready for the next `Init`.
class IModule
{
public:
    virtual ~IModule() = default;

    virtual void Init() = 0;
    virtual void DeInit() = 0;
};

/// Something that its owner switches on and off.
class IActivable
{
public:
    virtual ~IActivable() = default;

    virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;
};

/// A module that belongs to another one. Its owner ends it: `ModuleMgr::CleanAll` only forgets it.
class ISubModule : public IModule
{
public:
    void Register(bool isActive = true);
    void UnRegister();
};

} // namespace QEL
