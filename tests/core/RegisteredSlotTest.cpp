/*
 * Checks that ScopedRegistration guards on one RegisteredSlot nest: each puts its pointer in the
 * slot and, when its scope ends, brings back the one it found.
 */
#include "core/kemRegisteredSlot.h"

#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

namespace registeredslottest
{
namespace
{
struct IGreeting
{
    virtual ~IGreeting() = default;
};

struct Greeting : IGreeting
{
};

constinit kem::core::RegisteredSlot<IGreeting> greetingSlot;

// A test's guard puts back what the application (or an outer guard) had
// registered, not null.
TEST(RegisteredSlot, ScopedRegistrationsNestAndPutBackThePreviousObject)
{
    EXPECT_EQ(greetingSlot.get(), nullptr);
    Greeting application, outerFake, innerFake;
    greetingSlot.set(&application);
    {
        ScopedRegistration outer(greetingSlot, &outerFake);
        EXPECT_EQ(greetingSlot.get(), &outerFake);
        {
            ScopedRegistration inner(greetingSlot, &innerFake);
            EXPECT_EQ(greetingSlot.get(), &innerFake);
            // Null can be registered like an object. Guards end in reverse order, so this one
            // restores innerFake before inner restores outerFake.
            ScopedRegistration none(greetingSlot, nullptr);
            EXPECT_EQ(greetingSlot.get(), nullptr);
        }
        EXPECT_EQ(greetingSlot.get(), &outerFake);
    }
    EXPECT_EQ(greetingSlot.get(), &application);
    // The slot outlives the objects on this test's stack.
    greetingSlot.set(nullptr);
}
} // namespace

} // namespace registeredslottest
