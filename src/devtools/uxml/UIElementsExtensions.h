#pragma once

#include "engine/document/Controls.h"
#include "engine/streams/Observable.h"

#include <string>

namespace QEL::Uxml {

/// Element events as cold streams: each subscription attaches its own handler and detaches exactly that one.
class UIElementsExtensions
{
public:
    static engine::Observable<> ClickAsObservable(const base::Ptr<engine::document::Button>& button);
    static engine::Observable<std::string>
    ValueChangedAsObservable(const base::Ptr<engine::document::TextField>& textField);
    /// Clicks that reach the element in the bubbling phase, with their target and current target.
    static engine::Observable<engine::document::ElementClick>
    ClickAsObservable(const base::Ptr<engine::document::VisualElement>& element);
};

} // namespace QEL::Uxml
