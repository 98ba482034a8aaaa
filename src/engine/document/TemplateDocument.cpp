/*
 * Turns a JSON description into a tree of elements. Parse builds the tree once under a throwaway
 * parent, so that a bad description throws there, and keeps the text rather than the elements.
 * CloneTree parses that text again and builds fresh elements under the caller's parent. Both go
 * through Build, which recurses into the children and leaves the choice of class to Make.
 */
#include "engine/document/TemplateDocument.h"

#include "base/json/Json.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "engine/document/Controls.h"

namespace engine::document {

namespace {

base::Ptr<VisualElement> Make(const std::string& kind, const std::string& name, const std::string& text,
                              const std::string& where)
{
    if (kind == "VisualElement" || kind == "GroupBox") {
        return base::New<VisualElement>(name);
    }
    if (kind == "Label") {
        return base::New<Label>(name, text);
    }
    if (kind == "Button") {
        return base::New<Button>(name, text);
    }
    if (kind == "Toggle") {
        return base::New<Toggle>(name, text);
    }
    if (kind == "TextField") {
        return base::New<TextField>(name, text);
    }
    if (kind == "ScrollView") {
        return base::New<ScrollView>(name);
    }
    throw base::FormatError(where + ": unknown kind of element " + kind);
}

// Works depth first, adding an element to its parent before going into its children. An error
// throws at once and leaves the elements added so far under `parent`; in Parse that is the local
// probe, which goes away with the exception.
void Build(const base::Json& elements, VisualElement& parent, const std::string& where)
{
    if (!elements.IsArray()) {
        throw base::FormatError(where + ": \"elements\" and \"children\" must be lists");
    }
    for (const base::Json& description : elements.AsArray()) {
        if (!description.IsObject()) {
            throw base::FormatError(where + ": an element must be an object");
        }
        base::Ptr<VisualElement> element =
            Make(description.Get("kind").StringOr("VisualElement"), description.Get("name").StringOr(""),
                 description.Get("text").StringOr(""), where);
        parent.Add(element);
        // A class of "title big" gives two classes. Doubled spaces add no empty class, and a
        // missing key adds none at all.
        for (const std::string& className :
             base::Split(description.Get("class").StringOr(""), ' ', base::SplitOptions::RemoveEmpty)) {
            element->AddToClassList(className);
        }
        if (description.Get("picking").StringOr("") == "ignore") {
            element->SetPickingMode(PickingMode::Ignore);
        }
        // A missing key ends the branch here; a key that is present but holds no list throws in
        // the nested call.
        if (const base::Json* children = description.Find("children")) {
            Build(*children, *element, where);
        }
    }
}

} // namespace

base::Ptr<TemplateDocument> TemplateDocument::Parse(const std::string& name, std::string_view json)
{
    const base::Json document = base::Json::Parse(json);
    if (!document.IsObject() || !document.Contains("elements")) {
        throw base::FormatError("the template " + name + " must be an object with \"elements\"");
    }
    base::Ptr<TemplateDocument> made = base::New<TemplateDocument>();
    made->m_Name = name;
    made->m_Json = std::string(json);
    // Checks the kinds now, so that a bad template fails where it is read.
    VisualElement probe;
    Build(document.Get("elements"), probe, name);
    return made;
}

void TemplateDocument::CloneTree(VisualElement& parent) const
{
    Build(base::Json::Parse(m_Json).Get("elements"), parent, m_Name);
}

} // namespace engine::document
