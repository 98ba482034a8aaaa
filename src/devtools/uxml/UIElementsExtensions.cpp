#include "devtools/uxml/UIElementsExtensions.h"

namespace QEL::Uxml {

Observable<Unit> UIElementsExtensions::ClickAsObservable(const base::Ptr<engine::document::Button>& button)
{
    return Observable<Unit>([button = base::Ref<engine::document::Button>(button)](Observable<Unit>::Handler handler) {
        const base::Ptr<engine::document::Button> target = button;
        if (!target) {
            return Subscription();
        }
        const base::CallbackId id = target->Clicked.Add([handler = std::move(handler)] { handler(Unit{}); });
        return Subscription([button, id] {
            if (const base::Ptr<engine::document::Button> still = button) {
                still->Clicked.Remove(id);
            }
        });
    });
}

Observable<std::string>
UIElementsExtensions::ValueChangedAsObservable(const base::Ptr<engine::document::TextField>& textField)
{
    return Observable<std::string>(
        [field = base::Ref<engine::document::TextField>(textField)](Observable<std::string>::Handler handler) {
            const base::Ptr<engine::document::TextField> target = field;
            if (!target) {
                return Subscription();
            }
            const base::CallbackId id =
                target->ValueChanged.Add([handler = std::move(handler)](const std::string& value) { handler(value); });
            return Subscription([field, id] {
                if (const base::Ptr<engine::document::TextField> still = field) {
                    still->ValueChanged.Remove(id);
                }
            });
        });
}

Observable<engine::document::ElementClick>
UIElementsExtensions::ClickAsObservable(const base::Ptr<engine::document::VisualElement>& element)
{
    return Observable<engine::document::ElementClick>([element = base::Ref<engine::document::VisualElement>(element)](
                                                          Observable<engine::document::ElementClick>::Handler handler) {
        const base::Ptr<engine::document::VisualElement> target = element;
        if (!target) {
            return Subscription();
        }
        const int id = target->RegisterClick(std::move(handler));
        return Subscription([element, id] {
            if (const base::Ptr<engine::document::VisualElement> still = element) {
                still->UnregisterClick(id);
            }
        });
    });
}

} // namespace QEL::Uxml
