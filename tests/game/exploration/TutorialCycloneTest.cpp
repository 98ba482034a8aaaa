/*
 * Walks the tutorial's cyclone through its stages and checks which models stand where and which
 * stages its line connects. SetUp registers empty nodes as the models and a small line template
 * under the names that the display keys point to, so the controller loads them by its usual keys.
 * The tests call InitCyclone before SetCyclone and then read the scene through Models and Route.
 * Both helpers turn positions back into stage numbers, which keeps the expectations free of
 * coordinates.
 */
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/RegisterTypes.h"
#include "game/exploration/FTECycloneCtrl.h"
#include "game/exploration/PathLineDrawer.h"
#include "game/storm/CycloneConfig.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Exploration {
namespace {

using testing::ElementsAre;

/// The cyclone's models and its line as the display keys name them.
class TutorialCyclone : public test::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ScriptGame::RegisterTypes();
        const Ptr<QEL::DisplayKeyMap> keys = New<QEL::DisplayKeyMap>();
        // Entry 0 of the keys is the model for a stage already passed. Entries from 1 up to
        // kStageCount are the stages' own models, so a stage number is used as the index without a
        // shift.
        keys->Paths[FTECycloneCtrl::m_CycloneKey[0]].Prefab = "Passed";
        for (int stage = 1; stage <= FTECycloneCtrl::kStageCount; ++stage) {
            const std::string name = "Stage" + std::to_string(stage);
            keys->Paths[FTECycloneCtrl::m_CycloneKey[static_cast<size_t>(stage)]].Prefab = name;
            Resources->Add(name, Node::Create(name));
        }
        keys->Paths[FTECycloneCtrl::m_CyclineLineKey].Other = "Line";
        // The controller finds its keys and the stages' positions through these singletons, so
        // both must be set before InitCyclone runs.
        QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(keys);
        QEL::SingletonConfig<Cyclone::CycloneConfig>::Set(New<Cyclone::CycloneConfig>());
        Resources->Add("Passed", Node::Create("Passed"));
        // The drawer sits below the template's root, as the shipped line has it.
        const Ref<Node> templateRoot = Node::Create("LineTemplate");
        const Ref<Node> line = Node::Create("Line", templateRoot);
        const Ref<engine::LineRenderer> renderer = line->AddComponent<engine::LineRenderer>();
        const Ptr<engine::Material> material = New<engine::Material>(engine::Shader::kUnlitTransparent);
        material->SetMainTexture(New<engine::Texture2D>(64, 32));
        renderer->SetSharedMaterial(material);
        line->AddComponent<PathLineDrawer>();
        Resources->Add("Line", templateRoot);
    }

    void TearDown() override
    {
        // The controller goes first, while the configs it was set up with are still in place.
        Cyclone.Dispose();
        QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(nullptr);
        QEL::SingletonConfig<Cyclone::CycloneConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    static Vector3 Stage(int stage)
    {
        // Stages count from 1 and the list from 0, so stage 1 reads entry 0. A number outside the
        // list throws instead of reading past it.
        return QEL::SingletonConfig<Cyclone::CycloneConfig>::I()->FTECycloneStage.at(static_cast<size_t>(stage - 1));
    }

    /// The models under the root once the frame has ended, as "name stage".
    std::vector<std::string> Models()
    {
        // Reading the models moves the test on by a frame, so that nodes replaced by the last
        // SetCyclone are gone before the children are listed.
        StepFrames(1);
        std::vector<std::string> models;
        for (const Ptr<Node>& child : Cyclone.Root()->Children()) {
            // The line hangs under the same root as the models and is checked by Route instead.
            if (child->Name.starts_with("Line")) {
                continue;
            }
            // The question mark stays when the model stands at none of the stages, so a misplaced
            // one shows up in the failure as "Passed ?".
            std::string at = "?";
            for (int stage = 1; stage <= FTECycloneCtrl::kStageCount; ++stage) {
                if (Vector3::Distance(child->Position(), Stage(stage)) < 1e-3F) {
                    at = std::to_string(stage);
                }
            }
            // Cuts off a suffix that starts with a bracket: "Stage1(Clone)" at the first stage
            // becomes "Stage1 1". A name without a bracket is kept whole.
            models.push_back(child->Name.substr(0, child->Name.find('(')) + " " + at);
        }
        // Sorting makes the result independent of the order of the children, and puts the passed
        // models before the newest.
        std::ranges::sort(models);
        return models;
    }

    /// The stages that the route runs through, by its points.
    std::vector<int> Route() const
    {
        std::vector<int> stages;
        // No line and a line that is switched off both count as an empty route.
        if (!Cyclone.Line() || !Cyclone.Line()->Enabled()) {
            return stages;
        }
        for (const Vector3& point : Cyclone.Line()->Line()->Positions) {
            for (int stage = 1; stage <= FTECycloneCtrl::kStageCount; ++stage) {
                // Height is left out, so the line may lie at another level than the models. Points
                // that match no stage add nothing to the list.
                if (std::abs(point.x - Stage(stage).x) < 1e-3F && std::abs(point.z - Stage(stage).z) < 1e-3F) {
                    stages.push_back(stage);
                }
            }
        }
        return stages;
    }

    FTECycloneCtrl Cyclone;
};

TEST_F(TutorialCyclone, EachStageLeavesAPassedModelBehindTheNewestAndTheRouteRunsThroughThemAll)
{
    Cyclone.InitCyclone();
    Cyclone.SetCyclone(1);
    EXPECT_THAT(Models(), ElementsAre("Stage1 1"));
    // A single stage gives no stretch to draw, so the route stays empty until the second one.
    EXPECT_THAT(Route(), ElementsAre());
    Cyclone.SetCyclone(2);
    EXPECT_THAT(Models(), ElementsAre("Passed 1", "Stage2 2"));
    EXPECT_THAT(Route(), ElementsAre(1, 2));
    Cyclone.SetCyclone(3);
    EXPECT_THAT(Models(), ElementsAre("Passed 1", "Passed 2", "Stage3 3"));
    EXPECT_THAT(Route(), ElementsAre(1, 2, 3));
    // A stage again, or one before it, changes nothing.
    Cyclone.SetCyclone(3);
    Cyclone.SetCyclone(2);
    EXPECT_THAT(Models(), ElementsAre("Passed 1", "Passed 2", "Stage3 3"));
    EXPECT_THAT(Route(), ElementsAre(1, 2, 3));
    Cyclone.SetCyclone(4);
    EXPECT_THAT(Models(), ElementsAre("Passed 1", "Passed 2", "Passed 3", "Stage4 4"));
    EXPECT_THAT(Route(), ElementsAre(1, 2, 3, 4));

    Cyclone.HideCyclone();
    // Hiding shrinks the root to nothing and keeps it, so Root() is still valid afterwards.
    EXPECT_EQ(Cyclone.Root()->LocalScale(), Vector3::Zero);
}

TEST_F(TutorialCyclone, AJumpToAStagePassesTheStagesBeforeItAndWithoutItsLineTheModelsStillShow)
{
    Cyclone.InitCyclone();
    // Going from no stage straight to 3 must end in the same scene as the step by step walk in the
    // test above.
    Cyclone.SetCyclone(3);
    EXPECT_THAT(Models(), ElementsAre("Passed 1", "Passed 2", "Stage3 3"));
    EXPECT_THAT(Route(), ElementsAre(1, 2, 3));
    // The next visit, whose line does not load.
    Cyclone.Dispose();
    // Gives the disposed nodes time to leave the scene; a root left over from the first visit
    // would be found by its name.
    RunFor(0.5);
    ASSERT_FALSE(engine::SceneManager::FindActive(FTECycloneCtrl::RootName)) << "the visit's cyclone is gone";
    // Each visit has a controller of its own.
    Cyclone = FTECycloneCtrl();
    // Nothing was added to Resources as "NoLine", so loading the line fails while the models still
    // load.
    QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths[FTECycloneCtrl::m_CyclineLineKey].Other = "NoLine";
    // The failed load reports an error, which has to be allowed before InitCyclone starts the
    // load.
    test::AllowError("NoLine");
    Cyclone.InitCyclone();
    Cyclone.SetCyclone(2);
    // Setting a stage has to cope with a missing line, as the models are placed all the same.
    EXPECT_FALSE(Cyclone.Line());
    EXPECT_THAT(Models(), ElementsAre("Passed 1", "Stage2 2"));
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
