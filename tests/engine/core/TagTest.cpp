/*
 * Checks that tags are equal exactly when their names are, whether made at compile time or from a
 * literal, a string or a view, and that searches by tag find active objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

constexpr Tag kPlayer{"Player"};
// "Players" only differs after the last letter of "Player", so a match on the prefix is not
// enough.
static_assert(kPlayer == Tag("Player") && !(kPlayer == Tag("Players")), "worked out at compile time");
static_assert(Tag() == Tag("Untagged"));

class TagTest : public test::WorldTest {};

TEST_F(TagTest, ObjectsCompareTagsMadeFromAnyString) {
  GameObject& o = CreateGameObject("o");
  EXPECT_TRUE(o.CompareTag("Untagged"));
  {
    std::string name = "Play";
    name += "er";
    o.SetTag(name);
    name = "something else entirely";  // the object keeps its own copy of the name
  }
  EXPECT_TRUE(o.CompareTag(kPlayer));
  EXPECT_TRUE(o.CompareTag(std::string("Player")));
  // The view has no terminator after its sixth character; reading on would take in the "!".
  EXPECT_TRUE(o.CompareTag(std::string_view("Player!").substr(0, 6)));
  EXPECT_FALSE(o.CompareTag("player"));
  EXPECT_FALSE(o.CompareTag("Untagged"));
  EXPECT_EQ(o.tag().name(), "Player");
  EXPECT_EQ(std::string(o.tag()), "Player");
}

TEST_F(TagTest, FindsObjectsByTag) {
  GameObject& a = CreateGameObject("a");
  GameObject& b = CreateGameObject("b");
  GameObject& c = CreateGameObject("c");
  a.SetTag("Crate");
  c.SetTag(Tag("Crate"));
  b.SetTag(kPlayer);
  EXPECT_EQ(FindWithTag(kPlayer), &b);
  // Results follow the order of creation, and an inactive object drops out.
  EXPECT_EQ(FindGameObjectsWithTag("Crate"), (std::vector<GameObject*>{&a, &c}));
  c.SetActive(false);
  EXPECT_EQ(FindGameObjectsWithTag("Crate"), (std::vector<GameObject*>{&a}));
  EXPECT_EQ(FindWithTag("Nobody"), nullptr);
}

}  // namespace
}  // namespace hs
