/*
 * Gives baker tests a fixture whose constructor registers the sample types before each test body.
 */
#pragma once

#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleTypes.h"

namespace test {

class BakerTest : public EngineTest
{
protected:
    BakerTest() { sample::RegisterTypes(); }
};

} // namespace test
