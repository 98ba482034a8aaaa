#pragma once

#include "devtools/gm/GmDeclarations.h"

#include <string>
#include <vector>

namespace QEL::Uxml {
class Container;
class UxmlUIManager;
} // namespace QEL::Uxml

namespace QEL::Gm::Runtime {

namespace GMPanel {
class GmModel;
}

/// The entry of the GM tools. Switched on, it builds the panel kit's container with the model and the views and
/// opens the key-info strip, which opens the panel; switched off, it closes and disposes all of it. While the tools
/// are off, the calls that add, remove or close do nothing. Main thread only.
class GmSystem
{
public:
    static GmSystem& I();

    void SetActive(bool flag);
    bool IsActive() const;

    void AddButton(const std::string& path, const GmDelegate& del, const std::optional<std::string>& paraNames = {},
                   bool isPop = false);
    void AddButton(const std::string& path, const GmDelegate& del, const std::vector<std::string>& paraNameArr,
                   bool isPop);
    void RemoveButton(const std::string& path, const GmDelegate& del);
    void AddTitleTextItem(const std::string& path, const std::string& value);
    void AddKeyInfoItem(const GmDelegate& del, float interval);
    void RemoveKeyInfoItem(const GmDelegate& del);
    void CloseGmPanel();

    /// The model and the manager of the present on-period; empty while off.
    base::Ptr<GMPanel::GmModel> Model() const;
    base::Ptr<Uxml::UxmlUIManager> UiManager() const;

private:
    GmSystem() = default;
    void Enable();
    /// Without `close`, at the end of the run of the engine, whose scenes took the panels' nodes with them.
    void Disable(bool close);
    static void DefineFactories();

    base::Ptr<Uxml::Container> m_Container;
    base::Ptr<Uxml::UxmlUIManager> m_UiMgr;
};

} // namespace QEL::Gm::Runtime
