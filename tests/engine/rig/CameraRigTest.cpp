#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/Impulse.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

struct PitchLimit : Component, ICameraExtension
{
    void OnAfterAim(CameraPose& pose) override
    {
        pose.Rotation = Quaternion::Euler(pose.Rotation.EulerAngles().WithX(20));
    }
};

class CameraRigTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        Bake(R"(
template Rig:
  /Output: {CameraBrain: , ImpulseSource: {Shape: Rumble, Duration: 2}}
  /Main: {pos: [0, 10, 0], VirtualCamera: {FieldOfView: 25}, ImpulseListener: }
  /Close: {active: false, VirtualCamera: {Priority: 20, LookAt: Shark}}
  /Shark: {pos: [5, -5, 0]}
)");
        m_Rig = Spawn("Rig");
        m_Output = m_Rig->Find("Output");
        m_Brain = m_Output->GetComponent<CameraBrain>();
    }

    Ref<Node> m_Rig;
    Ref<Node> m_Output;
    Ref<CameraBrain> m_Brain;
};

TEST_F(CameraRigTest, OnlyAManualUpdateCopiesTheForemostCamera)
{
    Step();
    EXPECT_EQ(m_Output->Position(), Vector3::Zero);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Output->Position(), Vector3(0, 10, 0));
    EXPECT_EQ(m_Brain->OutputCamera()->FieldOfView, 25);

    m_Rig->Find("Close")->SetActive(true);
    m_Rig->Find("Close")->AddComponent<PitchLimit>();
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Output->Rotation(), Quaternion::Euler(20, 90, 0));
}

TEST_F(CameraRigTest, AnImpulseOffsetsTheOutputOnlyAndOnlyOnItsChannel)
{
    const Ref<ImpulseSource> source = m_Output->GetComponent<ImpulseSource>();
    source->GenerateImpulse({3, 0, 0});
    source->Channel = 2;
    source->GenerateImpulse({0, 0, 7});
    Step(1);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Output->Position(), Vector3(3, 10, 0));
    EXPECT_EQ(m_Rig->Find("Main")->Position(), Vector3(0, 10, 0));
    Step(1);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Output->Position(), Vector3(0, 10, 0));
}

} // namespace
} // namespace engine
