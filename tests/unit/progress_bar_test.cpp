// progress_bar_test.cpp: ProgressBar's value, geometry, text and drawing order, read from the recording canvas.
#include "ui/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "forms/resource_ids.h"
#include "host/posix/posix_canvas.h"
#include "host/posix/posix_host.h"
#include "ui/canvas.h"
#include "ui/form.h"

namespace {

// The three colours differ, so a recorded line or text shows by its colour alone which layer of
// the frame or the embossing it belongs to.
const uint32_t kDark = 0x00404040u;   // the recording canvas's 3-D dark shadow
const uint32_t kLight = 0x00FFFFFFu;  // its 3-D highlight
const uint32_t kFace = 0x00C0C0C0u;   // its button face

// Both pictures differ in size from each other and from the usual 321 x 17 box. A recorded source
// rectangle thus shows whether it came from the picture's size or from the bar's.
const int kBackWidth = 500, kBackHeight = 30;
const int kFillWidth = 200, kFillHeight = 40;

// Puts a ProgressBar before a picture box whose drawing is recorded rather than shown. A test sets
// the bar up, calls SetValue, and then reads the operations back through Ops, OpsOf or PictureOp.
// The constructor leaves the bar unconnected, so a test calls SetDisplay itself or through
// SetUpLikeTheWizard.
class ProgressBarTest : public ::testing::Test {
 protected:
  ProgressBarTest()
      : form("SetupMain"),
        box(form.Add(kPictureBox, "ProgressFile", nullptr, 0, 0, 0, 0)),
        back(form.Add(kImage, "ProgressBack", nullptr, 0, 0, 0, 0)),
        fill(form.Add(kImage, "ProgressFill", nullptr, 0, 0, 0, 0)) {
    // Comes before the picture sizes below, so that resetting the host can't undo them.
    ResetPosixHost();
    ClearRecordedCanvas();
    SetHostPictureSize(IDB_PROGRESS_BACK, kBackWidth, kBackHeight);
    SetHostPictureSize(IDB_PROGRESS_FILL, kFillWidth, kFillHeight);
    back.pictureId = IDB_PROGRESS_BACK;
    fill.pictureId = IDB_PROGRESS_FILL;
    SizeBox(321, 17);
  }
  // Some tests change the host's screen density; resetting here keeps that from reaching the tests
  // that follow.
  ~ProgressBarTest() override {
    ClearRecordedCanvas();
    ResetPosixHost();
  }

  // The box's inner size in pixels at 15 twips per pixel.
  void SizeBox(int widthPixels, int heightPixels) {
    // Holds at 15 twips per pixel: 321 x 17 pixels become 4815 x 255 twips. Tests at another
    // density set the box's width and height directly.
    box.width = widthPixels * 15;
    box.height = heightPixels * 15;
  }
  // What the wizard's window sets up: both pictures, embossed percentage.
  void SetUpLikeTheWizard() {
    bar.SetDisplay(&box);
    bar.SetBackPicture(&back);
    bar.SetPicture(&fill);
    bar.SetText3d(true);
    bar.SetShowValue(true);
  }
  // The recording grows until ClearRecordedCanvas is called, so loops clear it before the SetValue
  // they look at.
  std::vector<CanvasOp> Ops() const { return RecordedCanvasOps(box); }
  std::vector<CanvasOp> OpsOf(CanvasOpKind kind) const {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : RecordedCanvasOps(box))
      if (op.kind == kind) found.push_back(op);
    return found;
  }
  // The one op of that kind for a picture, or a failure.
  CanvasOp PictureOp(int pictureId) const {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : OpsOf(kCanvasPicture))
      if (op.pictureId == pictureId) found.push_back(op);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions returning void. With
    // nothing found, a default CanvasOp goes back, so the caller carries on without reading an
    // empty vector.
    EXPECT_EQ(found.size(), 1u) << "picture " << pictureId;
    return found.empty() ? CanvasOp() : found[0];
  }

  // Must stay ahead of the three references: members are initialised in the order they are
  // declared, and the references come from calls to form.Add.
  Form form;
  Control& box;
  Control& back;
  Control& fill;
  ProgressBar bar;
};

void ExpectRect(const PixelRect& rect, int left, int top, int width, int height) {
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

TEST_F(ProgressBarTest, DefaultsAreEmptyAndPaintWithoutDisplayDrawsNothing) {
  EXPECT_EQ(bar.Display(), nullptr);
  EXPECT_EQ(bar.Picture(), nullptr);
  EXPECT_EQ(bar.BackPicture(), nullptr);
  EXPECT_EQ(bar.Value(), 0);
  EXPECT_FALSE(bar.ShowValue());
  EXPECT_FALSE(bar.Text3d());
  EXPECT_EQ(bar.Border(), 0);
  EXPECT_EQ(bar.BarColor(), 0u);
  EXPECT_FALSE(bar.StretchHeight());
  EXPECT_FALSE(bar.StretchWidth());

  bar.SetBackPicture(&back);
  bar.SetPicture(&fill);
  bar.SetShowValue(true);
  bar.SetBorder(2);
  bar.Paint();
  // The value is kept although there is no display to draw on.
  bar.SetValue(50);
  EXPECT_EQ(bar.Value(), 50);
  EXPECT_TRUE(Ops().empty());
}

// The setters store without painting, so a window can set up the whole bar without flicker or
// half-finished states; the first SetValue then draws.
TEST_F(ProgressBarTest, OnlyValueDraws) {
  bar.SetDisplay(&box);
  bar.SetBackPicture(&back);
  bar.SetPicture(&fill);
  bar.SetShowValue(true);
  bar.SetText3d(true);
  bar.SetBorder(1);
  bar.SetBarColor(0x123456);
  bar.SetStretchWidth(true);
  bar.SetStretchHeight(true);
  EXPECT_TRUE(Ops().empty());
  bar.SetValue(10);
  EXPECT_FALSE(Ops().empty());
}

// Rounding to four places comes first and decides what is drawn: 99.99996 becomes 100 and shows
// "100%". The percentage itself is cut, not rounded, so 99.9999 shows "99%" and 45.6 shows "45%".
// Infinities go to the nearer end of the range, and NaN counts as 0.
TEST_F(ProgressBarTest, ValueIsRoundedToFourPlacesAndClamped) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double given;
    double stored;
    const char* text;  // the percentage drawn, "" for none
  } cases[] = {
      {-5, 0, ""},
      {150, 100, "100%"},
      {45.6, 45.6, "45%"},
      {0, 0, ""},
      {0.00004, 0, ""},        // rounds to 0: nothing filled
      {0.00005, 0, ""},        // half to even: 0
      {12.34567, 12.3457, "12%"},
      {99.99996, 100, "100%"},  // rounds up to the whole bar
      {99.9999, 99.9999, "99%"},
      {1e300, 100, "100%"},
      {-1e300, 0, ""},
      {inf, 100, "100%"},
      {-inf, 0, ""},
      {std::nan(""), 0, ""},
  };
  bar.SetDisplay(&box);
  bar.SetShowValue(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    ClearRecordedCanvas();
    bar.SetValue(c.given);
    EXPECT_DOUBLE_EQ(bar.Value(), c.stored);
    std::vector<CanvasOp> texts = OpsOf(kCanvasText);
    // A stored value of 0 draws no text at all, not "0%".
    if (*c.text == 0) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.text);
    }
  }
}

TEST_F(ProgressBarTest, ZeroShowsOnlyTheBackgroundAndFrame) {
  SetUpLikeTheWizard();
  for (int border : {0, 2}) {
    SCOPED_TRACE(border);
    bar.SetBorder(static_cast<uint8_t>(border));
    ClearRecordedCanvas();
    bar.SetValue(0);
    std::vector<CanvasOp> ops = Ops();
    // Clearing and the background picture make 2; a border adds the 4 lines of its frame. The fill
    // picture and the percentage are both switched on here, yet neither may appear at 0.
    ASSERT_EQ(ops.size(), border ? 6u : 2u);
    EXPECT_EQ(ops[0].kind, kCanvasClear);
    EXPECT_EQ(ops[1].kind, kCanvasPicture);
    EXPECT_EQ(ops[1].pictureId, IDB_PROGRESS_BACK);
    for (size_t i = 2; i < ops.size(); ++i) EXPECT_EQ(ops[i].kind, kCanvasLine);
  }
}

// The width is floor((box width - 2 * border) * value / 100). For 321 pixels, border 3 and 50 that
// is floor(315 * 0.5) = 157, starting at x = 3, and the height is 17 - 6 = 11. When the border
// leaves a width of zero or less, nothing is filled.
TEST_F(ProgressBarTest, FilledWidthIsRoundedDown) {
  struct Case {
    int width, height, border;
    double value;
    int left, top, filled, barHeight;  // filled 0: no bar drawn
  } cases[] = {
      {321, 17, 0, 50, 0, 0, 160, 17},   // 160.5
      {321, 17, 0, 100, 0, 0, 321, 17},
      {321, 17, 0, 45.6, 0, 0, 146, 17},  // 146.376
      {321, 17, 3, 100, 3, 3, 315, 11},
      {321, 17, 3, 50, 3, 3, 157, 11},    // 157.5
      {321, 17, 0, 0.3, 0, 0, 0, 0},      // 0.963: nothing filled
      {321, 17, 0, 0.3116, 0, 0, 1, 17},  // 1.000236
      {10, 17, 5, 100, 0, 0, 0, 0},       // no room inside the border
      {10, 17, 200, 100, 0, 0, 0, 0},     // border wider than the box
      {0, 0, 0, 100, 0, 0, 0, 0},         // an empty box
  };
  bar.SetDisplay(&box);
  // No fill picture is set, so the bar is drawn as a solid fill whose target gives the filled
  // width directly.
  bar.SetBarColor(0x0000FF);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " border " << c.border
                                    << " at " << c.value);
    SizeBox(c.width, c.height);
    bar.SetBorder(static_cast<uint8_t>(c.border));
    ClearRecordedCanvas();
    bar.SetValue(c.value);
    std::vector<CanvasOp> fills = OpsOf(kCanvasFill);
    // Left, top and height mean nothing in such a row, so the comparison is skipped.
    if (c.filled == 0) {
      EXPECT_TRUE(fills.empty());
      continue;
    }
    ASSERT_EQ(fills.size(), 1u);
    ExpectRect(fills[0].target, c.left, c.top, c.filled, c.barHeight);
    EXPECT_EQ(fills[0].color, 0x0000FFu);
  }
}

// The border value moves the bar inwards but doesn't thicken the frame: with 3 the lines are still
// single. Dark at the top and left and light at the bottom and right make the box look sunken. The
// far lines lie at width - 1 = 320 and height - 1 = 16, while end points are given as 321 and 17.
TEST_F(ProgressBarTest, BorderFrameIsOnePixelAtTheBoxEdges) {
  SizeBox(321, 17);
  bar.SetDisplay(&box);
  bar.SetBorder(3);
  bar.SetValue(100);
  std::vector<CanvasOp> lines = OpsOf(kCanvasLine);
  struct Line {
    int x1, y1, x2, y2;
    uint32_t color;
  } expected[] = {
      {0, 0, 321, 0, kDark},
      {0, 0, 0, 17, kDark},
      {0, 16, 321, 16, kLight},
      {320, 0, 320, 17, kLight},
  };
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].x1, expected[i].x1);
    EXPECT_EQ(lines[i].y1, expected[i].y1);
    EXPECT_EQ(lines[i].x2, expected[i].x2);
    EXPECT_EQ(lines[i].y2, expected[i].y2);
    EXPECT_EQ(lines[i].color, expected[i].color);
  }
  ClearRecordedCanvas();
  bar.SetBorder(0);
  bar.SetValue(100);
  EXPECT_TRUE(OpsOf(kCanvasLine).empty());
}

// The target is the same in each row: floor((321 - 4) * 0.5) = 158 wide and 17 - 4 = 13 high. A
// stretch flag changes the source alone, from the bar's own size to the picture's full size in
// that direction, so the whole picture is then squeezed into the bar.
TEST_F(ProgressBarTest, FillPictureRegionFollowsTheStretchFlags) {
  // 321 x 17 with border 2 at 50%: the bar is (2, 2), 158 x 13.
  struct Case {
    bool stretchWidth, stretchHeight;
    int sourceWidth, sourceHeight;
  } cases[] = {
      {false, false, 158, 13},  // uncovered from the left, not squeezed
      {true, false, kFillWidth, 13},
      {false, true, 158, kFillHeight},
      {true, true, kFillWidth, kFillHeight},
  };
  SizeBox(321, 17);
  bar.SetDisplay(&box);
  bar.SetPicture(&fill);
  bar.SetBorder(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stretchWidth << c.stretchHeight);
    bar.SetStretchWidth(c.stretchWidth);
    bar.SetStretchHeight(c.stretchHeight);
    ClearRecordedCanvas();
    bar.SetValue(50);
    CanvasOp op = PictureOp(IDB_PROGRESS_FILL);
    ExpectRect(op.source, 0, 0, c.sourceWidth, c.sourceHeight);
    ExpectRect(op.target, 2, 2, 158, 13);
    EXPECT_TRUE(OpsOf(kCanvasFill).empty());
  }
}

TEST_F(ProgressBarTest, WithoutAFillPictureTheBarIsSolidInThePicturesPlace) {
  // A holder counts as no picture when it shows none or its picture is unknown.
  SizeBox(321, 17);
  bar.SetDisplay(&box);
  bar.SetBorder(2);
  bar.SetBarColor(0x00336699);
  bar.SetPicture(&fill);
  bar.SetValue(50);
  // Taken from a run with a real picture, so that the solid bars below are compared with what the
  // picture covered and not with fixed numbers.
  PixelRect pictureTarget = PictureOp(IDB_PROGRESS_FILL).target;
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    Control& holder = form.Add(kImage, "Holder" + std::to_string(variant), nullptr, 0, 0, 0, 0);
    if (variant == 1) holder.pictureId = 999;  // the host knows no such picture
    // Variant 0 is a holder with no picture id set, 1 one with an unknown id, 2 no holder at all.
    bar.SetPicture(variant == 2 ? nullptr : &holder);
    ClearRecordedCanvas();
    bar.SetValue(50);
    EXPECT_TRUE(OpsOf(kCanvasPicture).empty());
    std::vector<CanvasOp> fills = OpsOf(kCanvasFill);
    ASSERT_EQ(fills.size(), 1u);
    ExpectRect(fills[0].target, pictureTarget.left, pictureTarget.top, pictureTarget.width,
               pictureTarget.height);
    EXPECT_EQ(fills[0].color, 0x00336699u);
  }
}

// The source is the target size times twips per pixel over 15. At 12 that is 400 * 0.8 = 320 wide,
// and the half-filled bar takes 320 / 2 = 160 of its picture for 200 pixels on screen. The heights
// round half to even, 13.6 to 14 and 8.5 to 8.
TEST_F(ProgressBarTest, BackgroundIsScaledForThePixelDensity) {
  struct Case {
    double twipsPerPixel;
    int sourceWidth, sourceHeight;
    int fillSourceWidth, filled;
  } cases[] = {
      {15, 400, 17, 200, 200},  // 96 dots per inch: copied at its own size
      {12, 320, 14, 160, 200},  // 120 dots per inch: 13.6 rounds to 14
      {7.5, 200, 8, 100, 200},  // 192 dots per inch: 8.5 rounds to the even 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twipsPerPixel);
    SetHostScreen(1024, 768, c.twipsPerPixel, c.twipsPerPixel);
    box.width = static_cast<int>(400 * c.twipsPerPixel);
    // The cast may drop half a twip: 17 * 7.5 = 127.5 becomes 127, which is 16.93 pixels and still
    // rounds to 17.
    box.height = static_cast<int>(17 * c.twipsPerPixel);
    SetUpLikeTheWizard();
    ClearRecordedCanvas();
    bar.SetValue(50);
    CanvasOp background = PictureOp(IDB_PROGRESS_BACK);
    ExpectRect(background.source, 0, 0, c.sourceWidth, c.sourceHeight);
    ExpectRect(background.target, 0, 0, 400, 17);
    CanvasOp filling = PictureOp(IDB_PROGRESS_FILL);
    EXPECT_EQ(filling.source.width, c.fillSourceWidth);
    EXPECT_EQ(filling.source.height, c.sourceHeight);
    EXPECT_EQ(filling.target.width, c.filled);
  }
}

// The box is scaled by 12 / 15 = 0.8 before the border is taken off, and the border isn't scaled.
// The source is therefore not simply 0.8 times the target: 117 against 147, and 10 against 14.
TEST_F(ProgressBarTest, FillPictureWidthAtAnotherDensityKeepsTheBorderInScreenPixels) {
  // floor((400 * 0.8 - 2 * 3) * 37.5 / 100) = floor(117.75)
  SetHostScreen(1024, 768, 12, 12);
  box.width = 400 * 12;
  box.height = 20 * 12;
  bar.SetDisplay(&box);
  bar.SetPicture(&fill);
  bar.SetBorder(3);
  bar.SetValue(37.5);
  CanvasOp op = PictureOp(IDB_PROGRESS_FILL);
  ExpectRect(op.source, 0, 0, 117, 10);  // 20 * 0.8 - 6
  ExpectRect(op.target, 3, 3, 147, 14);  // floor(394 * 0.375)
}

// The left edge of the text is bar start + filled width - 2 - text width, and the recording canvas
// counts 6 pixels per character and 13 for the height. At 1 the bar is floor(3.21) = 3 wide, so
// "1%" starts at 3 - 2 - 12 = -11. The vertical position uses the full box height: a border of 3
// still gives 2.
TEST_F(ProgressBarTest, TextEndsTwoPixelsBeforeTheBarsEndAndIsCentred) {
  struct Case {
    int width, height, border;
    double value;
    int x, y;
  } cases[] = {
      {321, 17, 0, 50, 160 - 2 - 18, 2},   // "50%": 18 wide; (17 - 13) / 2
      {321, 17, 0, 1, 3 - 2 - 12, 2},      // "1%" left of the bar, cut off at the left edge
      {321, 18, 0, 100, 321 - 2 - 24, 2},  // 2.5 rounds to the even 2
      {321, 20, 0, 100, 321 - 2 - 24, 4},  // 3.5 rounds to the even 4
      {321, 17, 3, 100, 3 + 315 - 2 - 24, 2},
      {321, 10, 0, 100, 321 - 2 - 24, -2},  // -1.5: a text taller than the box
      {321, 8, 0, 100, 321 - 2 - 24, -2},   // -2.5 rounds to the even -2
  };
  bar.SetDisplay(&box);
  bar.SetShowValue(true);
  // Text3d is off in this test, so the percentage is drawn once, in the box's colour; the embossed
  // form uses the three system colours instead.
  box.foreColor = 0x00112233;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " border " << c.border
                                    << " at " << c.value);
    SizeBox(c.width, c.height);
    bar.SetBorder(static_cast<uint8_t>(c.border));
    ClearRecordedCanvas();
    bar.SetValue(c.value);
    std::vector<CanvasOp> texts = OpsOf(kCanvasText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x1, c.x);
    EXPECT_EQ(texts[0].y1, c.y);
    EXPECT_EQ(texts[0].color, 0x00112233u);  // the box's own text colour
  }
}

// Three dark copies go to the right and below, three light ones to the left and above, and the
// face comes last so that it covers the middle of both. Another order would let a shadow lie over
// the digits.
TEST_F(ProgressBarTest, EmbossedTextIsShadowThenHighlightThenFace) {
  SizeBox(321, 17);
  bar.SetDisplay(&box);
  bar.SetShowValue(true);
  bar.SetText3d(true);
  bar.SetValue(50);
  // The plain text position for 321 x 17 at 50: 160 - 2 - 18 = 140 and (17 - 13) / 2 = 2. The
  // copies are offset by one pixel from it.
  const int x = 140, y = 2;
  struct Text {
    int x, y;
    uint32_t color;
  } expected[] = {
      {x + 1, y + 1, kDark}, {x, y + 1, kDark},  {x + 1, y, kDark},  {x - 1, y - 1, kLight},
      {x, y - 1, kLight},    {x - 1, y, kLight}, {x, y, kFace},
  };
  std::vector<CanvasOp> texts = OpsOf(kCanvasText);
  // ASSERT, because the loop below indexes seven entries.
  ASSERT_EQ(texts.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text, "50%");
    EXPECT_EQ(texts[i].x1, expected[i].x);
    EXPECT_EQ(texts[i].y1, expected[i].y);
    EXPECT_EQ(texts[i].color, expected[i].color);
  }
}

// The frame comes after the text, so its lines stay visible where the two meet. With a border and
// embossed text one paint makes 1 + 2 + 7 + 4 = 14 operations.
TEST_F(ProgressBarTest, EachPaintRedrawsEverythingInOrder) {
  SetUpLikeTheWizard();
  bar.SetBorder(1);
  bar.SetValue(60);
  std::vector<CanvasOp> first = Ops();
  std::vector<CanvasOpKind> kinds;
  for (const CanvasOp& op : first) kinds.push_back(op.kind);
  std::vector<CanvasOpKind> expected = {kCanvasClear, kCanvasPicture, kCanvasPicture};
  expected.insert(expected.end(), 7, kCanvasText);
  expected.insert(expected.end(), 4, kCanvasLine);
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(first[1].pictureId, IDB_PROGRESS_BACK);
  EXPECT_EQ(first[2].pictureId, IDB_PROGRESS_FILL);

  // A client that changed a field repaints: the same full sequence again.
  bar.Paint();
  // The recording isn't cleared between the two paints, so the second one starts at index
  // first.size() and has to begin with a clear of its own.
  EXPECT_EQ(Ops().size(), 2 * first.size());
  EXPECT_EQ(Ops()[first.size()].kind, kCanvasClear);
}

// Checks CanvasSize directly, without a ProgressBar, since the pixel sizes in the tests above rest
// on it. 4822 / 15 = 321.47 gives 321 and 4823 / 15 = 321.53 gives 322; a negative width gives 0.
TEST(RecordingCanvasTest, SizeIsTwipsOverTwipsPerPixelRoundedToNearest) {
  struct Case {
    int widthTwips, heightTwips;
    double twipsPerPixel;
    int width, height;
  } cases[] = {
      {4815, 255, 15, 321, 17},
      {4822, 262, 15, 321, 17},  // 321.47, 17.47
      {4823, 263, 15, 322, 18},  // 321.53, 17.53
      {4800, 204, 12, 400, 17},
      {-30, 0, 15, 0, 0},
  };
  Form form("Boxes");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.widthTwips << " at " << c.twipsPerPixel);
    ResetPosixHost();
    SetHostScreen(1024, 768, c.twipsPerPixel, c.twipsPerPixel);
    Control& box = form.Add(kPictureBox, "Box", nullptr, 0, 0, c.widthTwips, c.heightTwips);
    // Starts at -1, so that the row expecting 0 x 0 can't pass if CanvasSize writes nothing.
    int width = -1, height = -1;
    CanvasSize(box, &width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
  ResetPosixHost();
}

}  // namespace
