#pragma once

#include "engine/document/VisualElement.h"

#include <string_view>

namespace engine::document {

/// A tree of elements written as JSON: {"elements": [{"kind": "Label", "name": "m_title", "class": "title",
/// "text": "...", "children": [...]}]}. The kinds are VisualElement, GroupBox, Label, Button, Toggle, TextField and
/// ScrollView.
class TemplateDocument final : public base::Object
{
public:
    /// Throws base::FormatError for malformed JSON or an unknown kind, naming the template.
    static base::Ptr<TemplateDocument> Parse(const std::string& name, std::string_view json);

    const std::string& Name() const { return m_Name; }
    /// Makes the template's elements anew as children of `parent`.
    void CloneTree(VisualElement& parent) const;

private:
    std::string m_Name;
    std::string m_Json;
};

} // namespace engine::document
