#include "engine/ui/controls/Dropdown.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace engine {

namespace {

constexpr int kListSortingOrder = 30000;

void BringToFront(Node& node, int sortingOrder)
{
    const Ref<Canvas> canvas = node.GetOrAddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    node.GetOrAddComponent<CanvasRaycaster>();
}

} // namespace

void Dropdown::RegisterType()
{
    auto type = Reflect<Dropdown, Selectable>("Dropdown");
    type.Field("Options", &Dropdown::m_Options)
        .Field("Value", &Dropdown::m_Value)
        .Field("ListTemplate", &Dropdown::ListTemplate)
        .Field("Caption", &Dropdown::Caption);
    ReflectEvent(type, "OnValueChanged", &Dropdown::OnValueChanged);
}

void Dropdown::SetValue(int value)
{
    const int before = m_Value;
    SetValueWithoutNotify(value);
    if (m_Value != before) {
        OnValueChanged(m_Value);
    }
}

void Dropdown::SetValueWithoutNotify(int value)
{
    m_Value = m_Options.empty() ? 0 : Clamp(value, 0, static_cast<int>(m_Options.size()) - 1);
    if (Caption) {
        Caption->SetText(m_Options.empty() ? std::string() : m_Options[static_cast<std::size_t>(m_Value)]);
    }
}

void Dropdown::SetOptions(std::vector<std::string> options)
{
    m_Options = std::move(options);
    SetValueWithoutNotify(m_Value);
}

void Dropdown::Show()
{
    if (IsExpanded() || !AcceptsInput()) {
        return;
    }
    if (!ListTemplate || !ListTemplate->GetNode()->GetComponentInChildren<Toggle>(true)) {
        throw std::logic_error("The dropdown " + GetNode()->Name + " needs a list template with a toggle");
    }
    m_List = Instantiate(ListTemplate->GetNode(), ListTemplate->GetNode()->Parent());
    m_List->Name = "Dropdown List";
    m_List->SetActive(true);
    BringToFront(*m_List, kListSortingOrder);
    AddItems();
    AddBlocker();
}

void Dropdown::Hide()
{
    DestroyList();
    Select();
}

void Dropdown::OnPointerClick(PointerData& /*data*/)
{
    Show();
}

void Dropdown::OnSubmit(EventData& /*data*/)
{
    Show();
}

void Dropdown::OnEnable()
{
    Selectable::OnEnable();
    SetValueWithoutNotify(m_Value);
}

void Dropdown::OnDisable()
{
    DestroyList();
    Selectable::OnDisable();
}

void Dropdown::AddItems()
{
    const Ref<Node> pattern = m_List->GetComponentInChildren<Toggle>(true)->GetNode();
    for (int index = 0; const std::string& option : m_Options) {
        const Ref<Node> item = Instantiate(pattern, pattern->Parent());
        item->Name = "Item " + std::to_string(index);
        item->SetActive(true);
        if (const Ref<Text> label = item->GetComponentInChildren<Text>()) {
            label->SetText(option);
        }
        const Ref<Toggle> toggle = item->GetComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(index == m_Value);
        toggle->OnValueChanged.Add(this, [this, index](bool) {
            SetValue(index);
            Hide();
        });
        if (index == m_Value) {
            toggle->Select();
        }
        ++index;
    }
    pattern->SetActive(false);
}

/// An invisible sheet behind the list, so that a tap anywhere else only closes it.
void Dropdown::AddBlocker()
{
    const Canvas* canvas = Canvas::Above(*GetNode());
    if (canvas == nullptr) {
        return;
    }
    m_Blocker = Node::Create("Blocker", canvas->Root().GetNode());
    RectTransform::GetOrAdd(*m_Blocker).Stretch();
    BringToFront(*m_Blocker, kListSortingOrder - 1);
    m_Blocker->AddComponent<Image>()->SetColor(Color::Clear);
    m_Blocker->AddComponent<Button>()->OnClick.Add(this, &Dropdown::Hide);
}

void Dropdown::DestroyList()
{
    Destroy(std::exchange(m_List, nullptr));
    Destroy(std::exchange(m_Blocker, nullptr));
}

} // namespace engine
