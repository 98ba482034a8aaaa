#pragma once

namespace QEL::Uxml {

/// Something that lets go of what it holds when disposed: a panel, a view, a model.
class IDisposable
{
public:
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};

} // namespace QEL::Uxml
