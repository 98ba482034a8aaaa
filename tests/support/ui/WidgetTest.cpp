/*
 * Puts a small baked sample on a canvas and works it with a finger, with no window around it. The
 * constructor readies the types, the sound and the event system; Show then fills `Sample`, which
 * the lookups by path start from, so it must come before them.
 */
#include "support/ui/WidgetTest.h"

#include "core/audio/AudioConfig.h"
#include "core/audio/GameAudio.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "support/engine/UiTest.h"
#include "ui/RegisterTypes.h"

#include <algorithm>
#include <stdexcept>

namespace test {

using namespace engine;

WidgetTest::WidgetTest()
{
    QEL::UI::RegisterTypes();
    QEL::SingletonConfig<QEL::AudioConfig>::Set(New<QEL::AudioConfig>());
    QEL::GameAudio::Init();
    Node::Create("EventSystem")->AddComponent<EventSystem>();
}

void WidgetTest::Show(std::string_view yaml)
{
    // A second Show replaces the first one's content; the member keeps the content for as long as
    // the sample is in use.
    m_Content.emplace(yaml, std::vector<std::string>{"look"});
    Sample = BakedContent::Instantiate("Sample", UiTest::AddCanvas("Root")->GetNode());
    StepFrames(2);
}

Ref<Node> WidgetTest::NodeAt(std::string_view path) const
{
    Ref<Node> node = Sample->Find(path);
    if (!node) {
        throw std::invalid_argument("The sample has no node " + std::string(path));
    }
    return node;
}

const UiVertexBuffer& WidgetTest::MeshAt(std::string_view path) const
{
    Canvas::ForceUpdateAll();
    return At<CanvasRenderer>(path)->GetMesh();
}

void WidgetTest::Drag(std::string_view path, Vector2 offset)
{
    constexpr int kSteps = 10;
    Thumb.Press(ScreenCentreOf(NodeAt(path)));
    for (int step = 0; step < kSteps; ++step) {
        // Ten equal moves: an offset of 100 pixels goes as ten moves of 10.
        Thumb.MoveBy(offset / kSteps);
    }
    RunFor(0.5);
    Thumb.Release();
}

int WidgetTest::Heard(std::string_view eventName)
{
    return static_cast<int>(std::ranges::count(Audio::PostedEvents(), eventName, &PostedAudioEvent::Name));
}

} // namespace test
