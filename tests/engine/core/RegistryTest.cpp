/*
 * Checks that looking components up by type agrees with C++ inheritance and with what is live in
 * the world. A small class tree with two bases serves both halves: single objects are asked for
 * each base through GetComponent, GetComponents and ComponentCast, then EnabledObjectsOfType is
 * read while components and objects are switched off, on and destroyed. The list is taken by
 * reference and read again after each change, so the tests rely on it being updated in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// A class tree with a second base before the component one, so a cast moves the pointer.
struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
class Person : public Component {};
class Runner final : public Clickable, public Person {};
class Walker : public Person {};
class Crate : public Component {};

class RegistryTest : public test::WorldTest {};

TEST_F(RegistryTest, CastsToEveryClassAnswerAsTheRuntimeDoes) {
  GameObject& o = CreateGameObject("o");
  Runner& runner = o.AddComponent<Runner>();
  Walker& walker = o.AddComponent<Walker>();
  Crate& crate = o.AddComponent<Crate>();
  // Twice over: the first answer is the runtime's, the second the remembered one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(o.GetComponent<Runner>(), &runner);
    EXPECT_EQ(o.GetComponent<Clickable>(), static_cast<Clickable*>(&runner));
    EXPECT_EQ(o.GetComponent<Walker>(), &walker);
    // Matches come in the order the components were added, and the crate, which is no Person, is
    // left out.
    EXPECT_EQ(o.GetComponents<Person>(),
              (std::vector<Person*>{static_cast<Person*>(&runner), &walker}));
    EXPECT_EQ(o.GetComponents<Clickable>().size(), 1u);
    EXPECT_EQ(ComponentCast<Person>(static_cast<Component*>(&crate)), nullptr);
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(&walker)), nullptr);
    // All three components match the base type, so the first one added answers.
    EXPECT_EQ(o.GetComponent<Component>(), static_cast<Component*>(&runner));
  }
  // A write through the found pointer must show up in runner itself, which proves it lands on the
  // Clickable part.
  o.GetComponent<Clickable>()->clicks = 3;
  EXPECT_EQ(runner.clicks, 3);
}

TEST_F(RegistryTest, EnabledObjectsFollowEnablingActivationAndDestruction) {
  GameObject& a = CreateGameObject("a");
  GameObject& b = CreateGameObject("b");
  Runner& ra = a.AddComponent<Runner>();
  Walker& wb = b.AddComponent<Walker>();
  b.AddComponent<Crate>();
  // Asked for after the fact: the first read finds what is already there.
  const std::vector<Person*>& people = EnabledObjectsOfType<Person>();
  EXPECT_EQ(people, (std::vector<Person*>{static_cast<Person*>(&ra), &wb}));
  EXPECT_EQ(EnabledObjectsOfType<Clickable>(), (std::vector<Clickable*>{&ra}));

  ra.SetEnabled(false);
  EXPECT_EQ(people, (std::vector<Person*>{&wb}));
  EXPECT_TRUE(EnabledObjectsOfType<Clickable>().empty());
  ra.SetEnabled(true);
  // Coming back appends: ra now stands behind wb though it was made first, so the order is that of
  // becoming live.
  EXPECT_EQ(people, (std::vector<Person*>{&wb, static_cast<Person*>(&ra)}));

  b.SetActive(false);
  EXPECT_EQ(people, (std::vector<Person*>{static_cast<Person*>(&ra)}));
  b.SetActive(true);
  EXPECT_EQ(people.size(), 2u);

  // Made inactive, added later, under an inactive parent: only what is live counts.
  GameObject& c = CreateGameObject("c");
  c.SetActive(false);
  Walker& wc = c.AddComponent<Walker>();
  EXPECT_EQ(people.size(), 2u);
  c.SetActive(true);
  EXPECT_EQ(people.back(), &wc);

  Destroy(a);
  world.RunFrames(1);
  EXPECT_EQ(people, (std::vector<Person*>{&wb, &wc}));
  // Only the component goes this time; its object b stays, with the crate still on it.
  Destroy(wb);
  world.RunFrames(1);
  EXPECT_EQ(people, (std::vector<Person*>{&wc}));
  EXPECT_TRUE(EnabledObjectsOfType<Runner>().empty());
}

TEST_F(RegistryTest, EachWorldKeepsItsOwn) {
  CreateGameObject("here").AddComponent<Walker>();
  EXPECT_EQ(EnabledObjectsOfType<Walker>().size(), 1u);
  {
    // While it exists, the inner world is the one the free functions act on, CreateGameObject
    // included. The end of the scope hands that role back to the fixture's world, whose single
    // walker is still counted alone.
    World inner;
    EXPECT_TRUE(EnabledObjectsOfType<Walker>().empty());
    CreateGameObject("there").AddComponent<Walker>();
    CreateGameObject("there too").AddComponent<Walker>();
    EXPECT_EQ(EnabledObjectsOfType<Walker>().size(), 2u);
  }
  EXPECT_EQ(EnabledObjectsOfType<Walker>().size(), 1u);
}

}  // namespace
}  // namespace hs
