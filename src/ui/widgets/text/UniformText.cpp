/*
 * Keeps a group of labels on the same text. The labels are collected on enable and whenever the
 * children change, and are filled again on each text or language change, either from a
 * localization key or from a fixed text.
 */
#include "ui/widgets/text/UniformText.h"

#include "base/text/Strings.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"

namespace QEL::UI {

void UniformText::RegisterType()
{
    Reflect<UniformText, UiComponent>("UniformText")
        .Field("Key", &UniformText::m_Key)
        .Field("Text", &UniformText::m_Text)
        .Field("LanguageIndex", &UniformText::LanguageIndex);
}

std::string UniformText::Escape(std::string_view source)
{
    return Replace(source, "\\n", "\n");
}

std::string UniformText::GetText() const
{
    // The key is looked up at each call, so a refill after a language change picks up the new
    // wording.
    return m_Key.empty() ? m_Text : Escape(LocalizationMgr::GetText(m_Key, LanguageIndex));
}

void UniformText::SetText(std::string text)
{
    // A key left in place would win over the new text in `GetText`.
    m_Key.clear();
    m_Text = std::move(text);
    Fill();
}

void UniformText::SetKey(const std::string& key)
{
    SetText(LocalizationMgr::Get(key));
}

void UniformText::OnEnable()
{
    UiComponent::OnEnable();
    LocalizationMgr::LanguageChanged().Add(this, &UniformText::Fill);
    CollectAndFill();
}

void UniformText::OnDisable()
{
    LocalizationMgr::LanguageChanged().RemoveAll(this);
    UiComponent::OnDisable();
}

void UniformText::OnChildrenChanged()
{
    CollectAndFill();
}

void UniformText::CollectAndFill()
{
    m_ChildrenTexts = GetNode()->GetComponentsInChildren<Text>();
    Fill();
}

void UniformText::Fill()
{
    for (const Ref<Text>& label : m_ChildrenTexts) {
        // A label may have been destroyed since the last collection.
        if (label) {
            label->SetText(GetText());
        }
    }
}

} // namespace QEL::UI
