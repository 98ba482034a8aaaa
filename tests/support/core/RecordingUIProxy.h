#pragma once

#include "base/object/Object.h"
#include "core/app/ICommonUIProxy.h"
#include "engine/tasks/CompletionSource.h"

#include <string>
#include <vector>

namespace test {

/// A UI proxy that notes what it is asked to show. Its dialogs stay open until the test answers them.
class RecordingUIProxy final : public base::Object, public QEL::ICommonUIProxy
{
public:
    using Choice = engine::Task<BtnType>;
    using Notice = engine::Task<>;

    /// The names of the methods that were called, each followed by its text if it has one.
    std::vector<std::string> Shown;
    bool IsMasked = false;

    /// Closes the open dialogs with this button.
    void Answer(BtnType button) { std::exchange(m_Answer, {}).TrySetResult(button); }

    Choice ShowMessage(std::string content, std::string, bool, BtnType, BtnType) override
    {
        return Show("ShowMessage " + content);
    }
    Choice InternalError(std::string error, BtnType, BtnType) override { return Show("InternalError " + error); }
    void FloatTips(std::string msg, float) override { Show("FloatTips " + msg); }
    Choice AppForceUpdate(BtnType, BtnType) override { return Show("AppForceUpdate"); }
    Choice ResourceUpdate(std::string msg, BtnType, BtnType) override { return Show("ResourceUpdate " + msg); }
    Notice AccountBanned(int64_t) override { return Show("AccountBanned"); }
    Notice DeviceBanned(int64_t) override { return Show("DeviceBanned"); }
    Notice AccountAlreadyBind(BtnType) override { return Show("AccountAlreadyBind"); }
    Notice ServerMaintenance(int64_t, std::string msg, BtnType) override { return Show("ServerMaintenance " + msg); }
    Notice OtherDeviceLogin(BtnType) override { return Show("OtherDeviceLogin"); }
    Choice RecconectConfirm(BtnType, BtnType) override { return Show("RecconectConfirm"); }
    void ShowLoadingMask() override { IsMasked = true; }
    void HideLoadingMask() override { IsMasked = false; }

private:
    Choice Show(std::string what)
    {
        Shown.push_back(std::move(what));
        return m_Answer.GetTask();
    }

    engine::CompletionSource<BtnType> m_Answer;
};

} // namespace test
