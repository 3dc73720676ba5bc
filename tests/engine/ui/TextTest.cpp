/*
 * Covers text from raw bytes to quads on screen: decoding UTF-8, measuring with a font, packing
 * glyph bitmaps into the font's atlas, wrapping lines, and drawing Text components. Broken bytes
 * become replacement characters in decoding, and the later stages measure and draw these like
 * other glyphs. The drawing tests set up a label, run a frame and then ask for the draw list.
 * Regular() hands out one font for the whole process, whose atlas the labels draw from, so glyphs
 * added by one test can still be there in the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/Utf8.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hs {
namespace {

Font& Regular() {
  static FontPtr font = Font::Default(false);
  EXPECT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) must be installed";
  return *font;
}

std::string Line(const LaidLine& line) {
  std::u32string s;
  for (const LaidGlyph& g : line.glyphs) s.push_back(g.c);
  return EncodeUtf8(s);
}

TEST(Utf8Test, BrokenSequencesBecomeReplacementCharacters) {
  constexpr char32_t R = kReplacementChar;
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
  };
  // A lead byte and its continuation bytes give one replacement even if they spell a surrogate or
  // too large a value: ed a0 80 is one, not three. c0 cannot lead, so c0 af gives two. A sequence
  // cut short leaves the next character alone, as the A shows. Some literals are split because a
  // following a-f letter would be read as part of the hex escape.
  const Case cases[] = {
      {"plain ascii", "Coins: 005", U"Coins: 005"},
      {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       U"\u00e9\u20ac\U0001F600"},
      {"byte that never starts a sequence",
       "a\xff"
       "b",
       {U'a', R, U'b'}},
      {"stray continuation byte",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"overlong slash", "\xc0\xaf", {R, R}},
      {"overlong three-byte form", "\xe0\x80\xaf", {R}},
      {"surrogate half", "\xed\xa0\x80", {R}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {R}},
      {"cut short at the end", "ok\xe2\x82", {U'o', U'k', R}},
      {"cut short before ascii",
       "\xe2\x82"
       "A",
       {R, U'A'}},
      {"nul byte kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
  }
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("\xc3\xa9t\xc3\xa9")), "\xc3\xa9t\xc3\xa9");
}

TEST(FontTest, MeasurementScalesWithSizeAndCountsLines) {
  Font& font = Regular();
  const Vec2 small = font.Measure("Hornstorm", 10);
  const Vec2 big = font.Measure("Hornstorm", 40);
  EXPECT_GT(small.x, 0);
  EXPECT_NEAR(big.x, small.x * 4, 1e-3f);
  EXPECT_NEAR(small.y, font.LineHeight(10), 1e-4f);
  EXPECT_GT(font.Measure("W", 20).x, font.Measure("i", 20).x);
  // The widest line sets the width and the number of lines the height, while empty text measures
  // zero in both and not one line high.
  EXPECT_NEAR(font.Measure("ab\ncdef", 20).x, font.Measure("cdef", 20).x, 1e-4f);
  EXPECT_NEAR(font.Measure("ab\ncdef", 20).y, font.LineHeight(20) * 2, 1e-4f);
  EXPECT_EQ(font.Measure("", 20), Vec2(0, 0));
  // A line is the sum of its advances (with kerning between neighbours).
  const float expected = font.Advance('T', 30) + font.Kerning('T', 'o', 30) + font.Advance('o', 30);
  EXPECT_NEAR(font.Measure("To", 30).x, expected, 1e-4f);
  // The font's own metrics are sane: an em-sized line is a bit taller than the size.
  EXPECT_GT(font.LineHeight(100), 100);
  EXPECT_LT(font.LineHeight(100), 150);
  EXPECT_GT(font.Ascender(100), 0);
  EXPECT_LT(font.Descender(100), 0);
}

TEST(FontTest, BrokenTextMeasuresAsReplacementCharacters) {
  Font& font = Regular();
  ASSERT_TRUE(font.HasGlyph(kReplacementChar));
  EXPECT_NEAR(font.Measure("\xff\xfe", 20).x, 2 * font.Advance(kReplacementChar, 20), 1e-4f);
  EXPECT_NEAR(font.Measure("\xe2\x82", 20).x, font.Advance(kReplacementChar, 20), 1e-4f);
  // A character the font lacks is drawn as the replacement too.
  ASSERT_FALSE(font.HasGlyph(0x10FFFD));
  EXPECT_NEAR(font.Advance(0x10FFFD, 20), font.Advance(kReplacementChar, 20), 1e-4f);
}

TEST(FontTest, AFileThatIsNotAFontLoadsAsNothing) {
  test::TempDir dir;
  const std::string junk = dir.str() + "/junk.ttf";
  std::ofstream(junk) << "definitely not a font";
  // Quietens the console for errors the test provokes. The capture still gets them, as the count
  // of two shows, and the level is put back at the end for later tests.
  Log::SetConsoleLevel(LogLevel::Exception);
  LogCapture capture;
  EXPECT_EQ(Font::Load(junk), nullptr);
  EXPECT_EQ(Font::Load(dir.str() + "/missing.ttf"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "junk.ttf"));
  Log::SetConsoleLevel(LogLevel::Info);
}

TEST(FontTest, TheDefaultFacesAreFoundThroughFontconfig) {
  const std::string regular = Font::DefaultPath(false), bold = Font::DefaultPath(true);
  ASSERT_FALSE(regular.empty()) << "fontconfig offers no DejaVu Sans (fonts-dejavu-core)";
  EXPECT_TRUE(std::filesystem::exists(regular)) << regular;
  EXPECT_TRUE(std::filesystem::exists(bold)) << bold;
  EXPECT_NE(regular, bold) << "bold is its own face";
  ASSERT_NE(Font::Default(true), nullptr);
  EXPECT_EQ(Font::Default(true)->path(), bold);
}

TEST(FontTest, TheAtlasGrowsWithoutMovingGlyphsAndStartsAgainWhenFull) {
  FontPtr font = Font::Load(Font::DefaultPath());
  ASSERT_NE(font, nullptr);
  const Font::AtlasGlyph first = *font->GetGlyph('A', 128);
  auto region = [&](const Font::AtlasGlyph& g) {
    std::vector<uint8_t> alpha;
    const Image& atlas = *font->atlas();
    for (int y = g.y; y < g.y + g.height; ++y) {
      for (int x = g.x; x < g.x + g.width; ++x) {
        alpha.push_back(atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3]);
      }
    }
    return alpha;
  };
  const std::vector<uint8_t> firstPixels = region(first);
  const int startHeight = font->atlas()->height;

  Log::SetConsoleLevel(LogLevel::Warning);
  LogCapture capture;
  char32_t c = 'B';
  while (font->atlas()->height == startHeight) ASSERT_NE(font->GetGlyph(c++, 128), nullptr);
  EXPECT_TRUE(font->IsInAtlas('A', 128));
  EXPECT_EQ(region(first), firstPixels);
  // Pixels stay where they are, but the vertical coordinate is a fraction of the height: a glyph
  // ending at row 128 has 0.5 in an atlas 256 high and 0.25 in one 512 high. UVs worked out before
  // a growth are therefore wrong after it.
  EXPECT_EQ(font->UvRect(first).w,
            static_cast<float>(first.y + first.height) / font->atlas()->height);

  // Cyrillic and Greek capitals at the largest bucket until the atlas is full.
  for (char32_t k = 0x0400; k < 0x0400 + 600 && !capture.Contains("full"); ++k) {
    // Characters the font lacks are drawn as the replacement, so they would not fill the atlas
    // with anything new.
    if (!font->HasGlyph(k)) continue;
    ASSERT_NE(font->GetGlyph(k, 128), nullptr);
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "full"));
  // Starting again drops the earlier glyphs, so the coordinates kept in first can no longer be
  // relied on. Asking for the A once more adds it back.
  EXPECT_FALSE(font->IsInAtlas('A', 128));
  ASSERT_NE(font->GetGlyph('A', 128), nullptr);
  EXPECT_TRUE(font->IsInAtlas('A', 128));
  Log::SetConsoleLevel(LogLevel::Info);
}

TEST(TextLayoutTest, WrappingBreaksAtSpacesAndInsideLongWords) {
  Font& font = Regular();
  const float size = 20;
  struct Case {
    const char* name;
    const char* text;
    const char* fitsOneLine;  // the wrap width is this text's width
    std::vector<std::string> lines;
  };
  // The space at a break belongs to neither line. A word wider than the line is cut between
  // letters, and a newline breaks even where there is room; two in a row keep an empty line.
  const Case cases[] = {
      {"at a space", "one two three", "one two", {"one two", "three"}},
      {"every word", "one two three", "three", {"one", "two", "three"}},
      {"long word", "abcdefgh", "abcd", {"abcd", "efgh"}},
      {"newline kept", "one\ntwo", "one two three", {"one", "two"}},
      {"empty line", "a\n\nb", "b", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra 0.01 keeps float rounding from pushing a text out of a width measured from that
    // same text.
    const float width = font.Measure(c.fitsOneLine, size).x + 0.01f;
    const TextLayout layout = LayoutText(font, DecodeUtf8(c.text), {size, width});
    std::vector<std::string> lines;
    for (const LaidLine& l : layout.lines) {
      lines.push_back(Line(l));
      EXPECT_LE(l.width, width);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_NEAR(layout.height, font.LineHeight(size) * static_cast<float>(c.lines.size()), 1e-3f);
  }
}

class TextDrawTest : public test::UiTest {
 protected:
  Text& Label(const std::string& s, Vec2 size, TextAnchor alignment) {
    // Made with the first label and shared by later ones in the same test; the fixture is new for
    // each test, so the pointer starts null.
    if (!canvas) canvas = &CreateCanvas("canvas");
    RectTransform& rt = CreateUiObject("label", CanvasRect(*canvas));
    rt.Place({0.5f, 0.5f}, size);
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = s;
    t.fontSize = 30;
    t.alignment = alignment;
    return t;
  }
  // Screen bounds of every glyph quad in the frame's list.
  Rect GlyphBounds() {
    // Starts inside out so that the first corner sets both ends.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Quad2D& q : ui().drawList().quads) {
      for (const Vec2& c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextDrawTest, AGlyphIsAddedToTheAtlasWhenFirstDrawn) {
  Font& font = Regular();
  const char32_t zhe = 0x0416;  // drawn by no other test
  const float size = 37;
  // The shared atlas outlives a test, so the character and size must be new to it, or the check
  // that drawing adds the glyph would mean nothing.
  ASSERT_FALSE(font.IsInAtlas(zhe, size));
  const uint64_t before = font.atlas()->version;
  Text& label = Label("\xd0\x96", {200, 100}, TextAnchor::MiddleCenter);
  label.color = {0, 1, 0, 1};
  label.fontSize = 37;
  world.RunFrames(1);
  ui().drawList();  // drawn: nothing builds the list in a frame that nobody draws

  ASSERT_TRUE(font.IsInAtlas(zhe, size));
  EXPECT_GT(font.atlas()->version, before);
  const Font::AtlasGlyph* g = font.GetGlyph(zhe, size);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->bucket, Font::BucketFor(size));
  int covered = 0;
  const Image& atlas = *font.atlas();
  for (int y = g->y; y < g->y + g->height; ++y) {
    for (int x = g->x; x < g->x + g->width; ++x) {
      const uint8_t* px = &atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4];
      // The bitmap is white and its shape is in alpha, so one bitmap serves labels of different
      // colours; the green asked for above arrives as the quad's colour.
      EXPECT_EQ(px[0], 255);
      covered += px[3] > 128 ? 1 : 0;
    }
  }
  EXPECT_GT(covered, g->width * g->height / 4);

  const auto& quads = ui().drawList().quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, font.atlas());
  EXPECT_EQ(quads[0].color, Vec4(0, 1, 0, 1));
  const Vec4 uv = font.UvRect(*g);
  test::ExpectVecNear(quads[0].uv[0], {uv.x, uv.y}, 1e-6f);
  test::ExpectVecNear(quads[0].uv[2], {uv.z, uv.w}, 1e-6f);
  // Drawn at its size in screen pixels: the glyph's bucket bitmap scaled down to 37.
  const float k = size / static_cast<float>(g->bucket);
  // With a bucket of 64, for instance, k would be 37 / 64, about 0.58, and a bitmap 50 wide would
  // be drawn 28.9 pixels wide.
  EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, g->width * k, 1e-3f);
}

TEST_F(TextDrawTest, BrokenUtf8IsDrawnWithoutHarm) {
  // ff and c0 give one replacement each, and the cut-off e2 82 gives one for both bytes. The three
  // spaces add no quads, so eleven remain of fourteen characters.
  Label("bad \xff\xc0 bytes \xe2\x82", {600, 100}, TextAnchor::UpperLeft);
  world.RunFrames(1);
  // b a d, two replacements, b y t e s, one replacement.
  EXPECT_EQ(ui().drawList().quads.size(), 3u + 2u + 5u + 1u);
}

TEST_F(TextDrawTest, AlignmentPlacesTheTextInItsRectangle) {
  // The label's box is 600x200 at the screen's centre: x 660..1260, y 440..640.
  struct Case {
    TextAnchor alignment;
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                        {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::LowerCenter, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    Text& label = Label("Mission", {600, 200}, c.alignment);
    world.RunFrames(1);
    const Rect b = GlyphBounds();
    const float margin = 6;  // glyph side bearings and the space above capitals
    const float left = b.x - 660, right = 1260 - (b.x + b.width);
    const float top = b.y - 440, bottom = 640 - (b.y + b.height);
    // The gap on the aligned side is small; centred text has equal gaps.
    const float before[2] = {left, top}, after[2] = {right, bottom};
    const int place[2] = {c.column, c.row};
    for (int axis = 0; axis < 2; ++axis) {
      const float tolerance = margin + 6.0f * static_cast<float>(axis);  // room above capitals
      EXPECT_GE(before[axis], 0);
      EXPECT_GE(after[axis], 0);
      if (place[axis] == 0) {
        EXPECT_LT(before[axis], tolerance);
      } else if (place[axis] == 1) {
        EXPECT_NEAR(before[axis], after[axis], tolerance);
      } else {
        EXPECT_LT(after[axis], tolerance);
      }
    }
    // GlyphBounds takes in the whole draw list, so this label must be out of it before the next
    // one is measured.
    Destroy(label.gameObject());
    world.RunFrames(1);
  }
}

TEST_F(TextDrawTest, LinesThatDoNotFitAreDroppedUnlessAllowedToOverflow) {
  const float lineHeight = Regular().LineHeight(30);
  // Room for two lines and one unit to spare, so rounding cannot cost the second line, while the
  // third is clearly too much.
  Text& label = Label("A\nB\nC", {200, lineHeight * 2 + 1}, TextAnchor::UpperLeft);
  world.RunFrames(1);
  EXPECT_EQ(ui().drawList().quads.size(), 2u);
  label.verticalOverflow = VerticalWrapMode::Overflow;
  world.RunFrames(1);
  EXPECT_EQ(ui().drawList().quads.size(), 3u);
}

TEST_F(TextDrawTest, BestFitPicksTheLargestSizeThatFits) {
  Text& label = Label("Watch a video to double your reward", {300, 80}, TextAnchor::MiddleCenter);
  label.resizeTextForBestFit = true;
  label.resizeTextMinSize = 8;
  label.resizeTextMaxSize = 60;
  const int size = label.EffectiveFontSize();
  // An answer strictly inside the limits shows that the text decided it, not resizeTextMinSize or
  // resizeTextMaxSize.
  EXPECT_GT(size, 8);
  EXPECT_LT(size, 60);
  Font& font = Regular();
  const std::u32string s = DecodeUtf8(label.text);
  // Lays the text out again at a whole size and checks it against the label's own 300 by 80 box;
  // the canvas scale is 1 here, so the units agree.
  auto fits = [&](int px) {
    const TextLayout l = LayoutText(font, s, {static_cast<float>(px), 300});
    return l.height <= 80 && l.width <= 300;
  };
  EXPECT_TRUE(fits(size));
  EXPECT_FALSE(fits(size + 1));
}

TEST_F(TextDrawTest, TheRasterSizeFollowsTheCanvasScale) {
  ui().SetScreenSize(960, 540);  // canvas scale 0.5
  Text& label = Label("Q", {200, 100}, TextAnchor::MiddleCenter);
  // 60 units at scale 0.5 are 30 pixels, so the glyph must be in the atlas for size 30 and its
  // bitmap drawn scaled by 30 / bucket.
  label.fontSize = 60;
  world.RunFrames(1);
  const auto& q = ui().drawList().quads;
  EXPECT_TRUE(Regular().IsInAtlas('Q', 30));
  ASSERT_EQ(q.size(), 1u);
  const Font::AtlasGlyph* g = Regular().GetGlyph('Q', 30);
  EXPECT_NEAR(q[0].corners[2].y - q[0].corners[1].y, g->height * 30.0f / g->bucket, 1e-3f);
}

}  // namespace
}  // namespace hs
