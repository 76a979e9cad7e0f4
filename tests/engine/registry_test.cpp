// The behaviour registry: a class name stands for one class only.
#include <gtest/gtest.h>

#include <string>

#include "engine/behaviour_registry.h"
#include "engine/errors.h"

namespace sr::tests {
namespace {

// Two classes alike in everything but their type, so a clash between them can come from the name
// alone.
struct FirstBell : Behaviour {
    static void describe(Describe<FirstBell>&) {}
};
struct SecondBell : Behaviour {
    static void describe(Describe<SecondBell>&) {}
};

// Takes a plain function pointer, so the lambdas passed in cannot capture and fetch the registry
// themselves. An empty result means that nothing was thrown.
std::string error_of(void (*registration)()) {
    try {
        registration();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

TEST(BehaviourRegistry, RefusesANameTakenByAnotherClassAndKeepsTheFirst) {
    auto& registry = BehaviourRegistry::instance();
    // The registry is one instance for the whole process and keeps its entries between tests. The
    // tests here use the same pair of class and name, so they pass in whatever order they run.
    registry.add<FirstBell>("RegistryBell");
    EXPECT_EQ(error_of([] { BehaviourRegistry::instance().add<SecondBell>("RegistryBell"); }),
              "behaviour class name \"RegistryBell\" is registered twice, for two different classes");
    ASSERT_NE(registry.find("RegistryBell"), nullptr);
    EXPECT_EQ(registry.find("RegistryBell")->type, std::type_index(typeid(FirstBell)));
    // The refused class must leave no trace in the lookup by type either.
    EXPECT_EQ(registry.find(std::type_index(typeid(SecondBell))), nullptr);
}

TEST(BehaviourRegistry, RefusesASecondNameForOneClass) {
    // Makes sure the first name is there when this test runs alone.
    BehaviourRegistry::instance().add<FirstBell>("RegistryBell");
    EXPECT_EQ(error_of([] { BehaviourRegistry::instance().add<FirstBell>("RegistryChime"); }),
              "behaviour class \"RegistryChime\" is already registered as \"RegistryBell\"");
    // The refused name must not become a second way to find the class.
    EXPECT_EQ(BehaviourRegistry::instance().find("RegistryChime"), nullptr);
}

TEST(BehaviourRegistry, AddingTheSameClassUnderItsNameAgainIsHarmless) {
    // Every rig and command registers the whole game again.
    BehaviourRegistry::instance().add<FirstBell>("RegistryBell");
    EXPECT_EQ(error_of([] { BehaviourRegistry::instance().add<FirstBell>("RegistryBell"); }), "");
}

}  // namespace
}  // namespace sr::tests
