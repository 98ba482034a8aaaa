/*
 * Wraps element callbacks as streams that do nothing until someone subscribes. Each subscription
 * adds one handler to the element and keeps the id it gets back, and disposing the subscription
 * removes the handler by that id. The lambdas capture a Ref and turn it into a Ptr only while they
 * run, testing for null each time, so an element that is gone by then is skipped.
 */
#include "devtools/uxml/UIElementsExtensions.h"

namespace QEL::Uxml {

// A Ptr<Button> argument selects this overload as the exact match; its stream carries no value,
// unlike the one for VisualElement.
engine::Observable<> UIElementsExtensions::ClickAsObservable(const base::Ptr<engine::document::Button>& button)
{
    return engine::Observable<>([button = base::Ref<engine::document::Button>(button)](base::Action<> handler) {
        const base::Ptr<engine::document::Button> target = button;
        if (!target) {
            // With no button there is nothing to detach, so the subscriber gets an empty
            // Disposable and its handler is dropped.
            return engine::Disposable();
        }
        const base::CallbackId id = target->Clicked.Add(std::move(handler));
        // Captures the Ref and not target, so the subscription does not itself hold a Ptr to the
        // button.
        return engine::Disposable([button, id] {
            if (const base::Ptr<engine::document::Button> still = button) {
                still->Clicked.Remove(id);
            }
        });
    });
}

engine::Observable<std::string>
UIElementsExtensions::ValueChangedAsObservable(const base::Ptr<engine::document::TextField>& textField)
{
    return engine::Observable<std::string>(
        [field = base::Ref<engine::document::TextField>(textField)](base::Action<std::string> handler) {
            const base::Ptr<engine::document::TextField> target = field;
            if (!target) {
                return engine::Disposable();
            }
            // The lambda takes the text by const reference and passes it on to the handler, which
            // it owns for as long as it is registered.
            const base::CallbackId id =
                target->ValueChanged.Add([handler = std::move(handler)](const std::string& value) { handler(value); });
            return engine::Disposable([field, id] {
                if (const base::Ptr<engine::document::TextField> still = field) {
                    still->ValueChanged.Remove(id);
                }
            });
        });
}

engine::Observable<engine::document::ElementClick>
UIElementsExtensions::ClickAsObservable(const base::Ptr<engine::document::VisualElement>& element)
{
    return engine::Observable<engine::document::ElementClick>(
        [element = base::Ref<engine::document::VisualElement>(element)](
            base::Action<engine::document::ElementClick> handler) {
            const base::Ptr<engine::document::VisualElement> target = element;
            if (!target) {
                return engine::Disposable();
            }
            // Clicks on a general element go through RegisterClick, whose int id is only meant for
            // UnregisterClick on the same element.
            const int id = target->RegisterClick(
                [handler = std::move(handler)](const engine::document::ElementClick& click) { handler(click); });
            return engine::Disposable([element, id] {
                if (const base::Ptr<engine::document::VisualElement> still = element) {
                    still->UnregisterClick(id);
                }
            });
        });
}

} // namespace QEL::Uxml
