#pragma once

#include "engine/ui/controls/TrackControl.h"

namespace engine {

/// A value between two limits, shown by a fill and a handle. Without interaction it is a progress bar.
class Slider : public TrackControl
{
public:
    static void RegisterType();

    float Value() const { return m_Value; }
    /// Clamps, and raises `OnValueChanged` only when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// From 0 at the lower limit to 1 at the upper one.
    float NormalizedValue() const { return InverseLerp(m_MinValue, m_MaxValue, m_Value); }
    void SetNormalizedValue(float value) { SetValue(Lerp(m_MinValue, m_MaxValue, value)); }

    // These clamp the value anew.
    float MinValue() const { return m_MinValue; }
    void SetMinValue(float value);
    float MaxValue() const { return m_MaxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);

    /// It is stretched over its parent up to the value, unless it has a filled image, whose amount is set instead.
    const Ref<RectTransform>& FillRect() const { return m_Fill; }
    void SetFillRect(Ref<RectTransform> fill);

protected:
    void OnEnable() override;

    RectTransform* Track() const override;
    float HandlePlace() const override { return NormalizedValue(); }
    void MoveHandleTo(float place) override { SetNormalizedValue(place); }
    void ShowValue() override;

private:
    float m_Value = 0;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    Ref<RectTransform> m_Fill;
};

} // namespace engine
