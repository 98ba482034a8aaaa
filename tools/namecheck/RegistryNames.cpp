/*
 * Makes the registered windows and views to ask them for their templates, and takes the tables and
 * constant sets from the schema, turning all of them into uses. These have no line of code to
 * point at, so the place names the owning class or the schema. The registries must be filled
 * before, since a window that is not registered yields no use.
 */
#include "namecheck/RegistryNames.h"

#include "base/text/Format.h"
#include "config/schema/Schema.h"
#include "core/values/TypeName.h"
#include "ui/window/WndRegistry.h"

namespace namecheck {

using QEL::UI::UIView;
using QEL::UI::UIWnd;
using QEL::UI::WndRegistry;

std::vector<NameUse> FindRegistryNames()
{
    std::vector<NameUse> uses;
    const auto addTemplate = [&](const std::string& name, const std::string& owner) {
        uses.push_back({NameKind::Template, UIWnd::GetUIPrefabPath(name), base::Concat("the view of ", owner)});
    };
    for (const QEL::UI::WndClass* type : WndRegistry::Windows()) {
        const base::Ptr<UIWnd> window = type->Create();
        addTemplate(window->TemplateName(), type->Name);
        // The views in a window's containers are reported under the window's name.
        for (const UIWnd::ContainerEntry& panel : window->Containers()) {
            addTemplate(panel.View->assetPath(), type->Name);
        }
    }
    for (const WndRegistry::ViewFactory create : WndRegistry::Views()) {
        const base::Ptr<UIView> view = create();
        // Through the reference typeid sees the object itself, so a polymorphic view is named by
        // its own class and not as UIView.
        const UIView& plain = *view;
        addTemplate(view->assetPath(), QEL::SimpleTypeName(typeid(plain)));
    }
    for (const Cfg::TableType* table : Cfg::AllTables()) {
        uses.push_back({NameKind::Table, std::string(table->Name), "the schema's tables"});
    }
    for (const Cfg::SetType* set : Cfg::AllSets()) {
        uses.push_back({NameKind::Table, std::string(set->Name), "the schema's constant sets"});
    }
    return uses;
}

} // namespace namecheck
