#include "ui/widgets/buttons/BtnGiftController.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"

namespace QEL::UI {

void BtnGiftController::Start()
{
    m_Arrow = SceneManager::FindActive("IconArrow");
    GetNode()->GetComponent<Button>()->OnClick.Add(this, &BtnGiftController::TurnArrow);
}

void BtnGiftController::TurnArrow()
{
    if (m_Arrow) {
        m_Arrow->SetLocalRotation(m_Arrow->LocalRotation() * Quaternion::Euler({0, 0, 180}));
    }
}

} // namespace QEL::UI
