#pragma once

#include "base/object/Ptr.h"

#include <string>

namespace engine::document {
class VisualElement;
} // namespace engine::document

namespace test {

/// The root of the GM panel's document.
engine::document::VisualElement& GmDocument();

/// The first label below `root` that shows this text, or none.
base::Ptr<engine::document::VisualElement> ShownText(engine::document::VisualElement& root, const std::string& text);

} // namespace test
