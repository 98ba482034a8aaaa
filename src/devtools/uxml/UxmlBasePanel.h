#pragma once

#include "devtools/uxml/IDisposable.h"
#include "engine/document/VisualElement.h"

namespace QEL::Uxml {

/// The marker of every view of a panel.
class IUxmlUIContract
{
public:
    class IView
    {
    public:
        virtual ~IView() = default;
        /// The element that the manager puts on the document.
        virtual engine::document::VisualElement& Element() = 0;
    };
};

/// The presenter of a panel. Its life: made by the container → Init (OnInit) → on each opening RegisterListener and
/// its own `OnOpen(...)`, if it declares one → on each closing UnRegisterListener and OnClose → Dispose with the
/// container.
class UxmlBasePanel : public base::Object, public IDisposable
{
public:
    void Init() { OnInit(); }
    void Open() { RegisterListener(); }
    void Close()
    {
        UnRegisterListener();
        OnClose();
    }
    void Dispose() override
    {
        View = nullptr;
        OnDispose();
    }

    base::Ptr<IUxmlUIContract::IView> View;

protected:
    explicit UxmlBasePanel(base::Ptr<IUxmlUIContract::IView> view) : View(std::move(view)) {}

    virtual void OnDispose() = 0;
    virtual void OnInit() {}
    virtual void RegisterListener() {}
    virtual void UnRegisterListener() {}
    virtual void OnClose() {}
};

} // namespace QEL::Uxml
