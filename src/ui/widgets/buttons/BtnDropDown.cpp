#include "ui/widgets/buttons/BtnDropDown.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"

namespace QEL::UI {

void BtnDropDown::RegisterType()
{
    Reflect<BtnDropDown, Component>("BtnDropDown").Field("ListView", &BtnDropDown::ListView).Requires<Button>();
}

void BtnDropDown::OnBtnDropDownClicked()
{
    ListShowControl(m_IsHiden);
    m_IsHiden = !m_IsHiden;
}

void BtnDropDown::ListShowControl(bool show)
{
    ListView->SetActive(show);
}

void BtnDropDown::Start()
{
    GetNode()->GetComponent<Button>()->OnClick.Add(this, &BtnDropDown::OnBtnDropDownClicked);
}

} // namespace QEL::UI
