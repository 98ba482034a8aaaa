#pragma once

#include "engine/ui/controls/TrackControl.h"

namespace engine {

/// A position from 0 to 1, shown by a handle whose length tells how much of the whole is in view.
class Scrollbar : public TrackControl
{
public:
    static void RegisterType();

    /// Not clamped, so that it can follow a view which is pulled beyond its end.
    float Value() const { return m_Value; }
    /// Raises `OnValueChanged` only when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    /// The handle's share of the track.
    float HandleSize() const { return m_HandleSize; }
    void SetHandleSize(float size);

protected:
    float HandlePlace() const override { return HandleStart() + m_HandleSize / 2; }
    void MoveHandleTo(float place) override;
    void ShowValue() override;

private:
    float HandleStart() const { return Clamp01(m_Value) * (1 - m_HandleSize); }

    float m_Value = 0;
    float m_HandleSize = 0.2f;
};

} // namespace engine
