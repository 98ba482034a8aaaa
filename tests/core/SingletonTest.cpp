/*
 * Replaces a singleton with ForgetSingletons and follows the old object until it is freed. Being
 * forgotten ends the object for its observers at once, while its memory goes in a later
 * FreeReleasedObjects, and not before the last owner has let go. Destructor runs are counted in a
 * global.
 */
#include "core/singleton/Singleton.h"

#include "base/object/CallbackList.h"

#include <gtest/gtest.h>

namespace QEL {
namespace {

int g_Freed = 0;

/// A manager that a test fills and leaves as it is.
class Keeper final : public Singleton<Keeper>
{
public:
    ~Keeper() override { ++g_Freed; }

    void Count() { ++Counted; }

    int Counted = 0;
};

class ForgottenSingleton : public testing::Test
{
protected:
    ForgottenSingleton()
    {
        // What an earlier test of this file left.
        ForgetSingletons();
        // Must come before the reset below, since freeing a leftover Keeper raises the counter.
        base::FreeReleasedObjects();
        g_Freed = 0;
    }
};

TEST_F(ForgottenSingleton, WhatATestLeftInAManagerIsGoneForTheNextAndTheOldOneEndsForItsObservers)
{
    Keeper& old = Keeper::I();
    old.Count();
    // This handle observes without owning, so it does not keep the old manager from being freed.
    const Ref<Keeper> observer(&old);
    base::CallbackList<> frame;
    frame.Add(&old, &Keeper::Count);

    ForgetSingletons();

    EXPECT_FALSE(observer) << "a ref to the old manager tests false at once";
    frame.Invoke();
    // The old object is not freed yet, so its address cannot have been reused and the comparison
    // means something. After FreeReleasedObjects the reference must not be used.
    EXPECT_NE(&Keeper::I(), &old);
    EXPECT_EQ(Keeper::I().Counted, 0) << "the next use finds a new manager, as a new process would";
    base::FreeReleasedObjects();
    EXPECT_EQ(g_Freed, 1) << "the old one is freed with nobody left to own it";
    EXPECT_EQ(&Keeper::I(), &Keeper::I());
}

TEST_F(ForgottenSingleton, AnOldManagerThatSomethingStillOwnsIsFreedOnceThatOwnerLetsGo)
{
    // This second owner keeps the memory valid, which is why IsDestroyed can still be asked after
    // the manager was forgotten.
    Ptr<Keeper> registration(&Keeper::I());
    ForgetSingletons();
    base::FreeReleasedObjects();
    EXPECT_EQ(g_Freed, 0);
    EXPECT_TRUE(registration->IsDestroyed());
    registration = nullptr;
    base::FreeReleasedObjects();
    EXPECT_EQ(g_Freed, 1);
}

} // namespace
} // namespace QEL
