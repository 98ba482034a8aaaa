#pragma once

#include "devtools/uxml/Container.h"
#include "devtools/uxml/UxmlBasePanel.h"
#include "engine/document/UIDocument.h"

#include <map>
#include <string>
#include <vector>

namespace QEL::Uxml {

/// Owns one document and opens, closes and orders panels by their presenter's class, whose simple name is the
/// panel's name. Presenters come from the container and stay known, closed or open, until closed with `dispose`.
/// Main thread only.
class UxmlUIManager final : public base::Object, public IDisposable
{
public:
    explicit UxmlUIManager(base::Ptr<Container> container);

    /// Opens T's panel, passing `arguments` to its OnOpen when it declares one; does nothing when it is open.
    template <class T, class... Args>
    void Open(Args&&... arguments)
    {
        const std::string name = SimpleTypeName(typeid(T));
        if (IsOpened(name)) {
            return;
        }
        const base::Ptr<T> presenter = Prepare<T>(name);
        if (!presenter) {
            return;
        }
        presenter->Open();
        // A presenter that declares OnOpen gets these arguments: ones that it cannot take are a mistake of the caller,
        // not a reason to open the panel without it.
        if constexpr (requires { &T::OnOpen; }) {
            presenter->OnOpen(std::forward<Args>(arguments)...);
        } else {
            static_assert(sizeof...(Args) == 0, "the presenter declares no OnOpen to take these arguments");
        }
        Attach(name, *presenter);
    }

    template <class T>
    void Close(bool dispose)
    {
        Close(SimpleTypeName(typeid(T)), dispose);
    }
    /// Does nothing for a panel that is not open.
    void Close(const std::string& panelName, bool dispose);
    void CloseAll(bool dispose);

    template <class T>
    bool IsOpened() const
    {
        return IsOpened(SimpleTypeName(typeid(T)));
    }
    bool IsOpened(const std::string& panelName) const;

    /// Draws T's view above every other panel.
    template <class T>
    void SetOrderIndexToTop()
    {
        SetOrderIndexToTop(SimpleTypeName(typeid(T)));
    }
    void SetOrderIndexToTop(const std::string& panelName);

    engine::document::UIDocument* Document() const { return m_Document.Get(); }

    /// Drops the document; presenters are neither closed nor disposed (the container disposes them).
    void Dispose() override;

private:
    template <class T>
    base::Ptr<T> Prepare(const std::string& name)
    {
        if (const auto found = m_PanelDict.find(name); found != m_PanelDict.end()) {
            return found->second.template As<T>();
        }
        base::Ptr<T> presenter = m_Container ? m_Container->Resolve<T>() : nullptr;
        if (presenter) {
            m_PanelDict[name] = presenter;
            presenter->Init();
        }
        return presenter;
    }
    void Attach(const std::string& name, UxmlBasePanel& presenter);

    std::map<std::string, base::Ptr<UxmlBasePanel>> m_PanelDict;
    std::vector<std::string> m_OpenedPanelNames;
    base::Ref<Container> m_Container;
    base::Ptr<engine::document::UIDocument> m_Document;
};

} // namespace QEL::Uxml
