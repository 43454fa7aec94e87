// The too-small notice: its lines fit the window, broken between words.
#include "console/screen/window_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumkins {
namespace {

using Lines = std::vector<std::string>;

TEST(TooSmallNoticeTest, BreaksItsLinesBetweenWordsForTheWindowsWidth) {
  const struct {
    TerminalSize size;
    Lines lines;
  } cases[] = {
      {{25, 79},
       {"tumkins needs a terminal of at least 80 x 24; this one is 79 x 25.", "Control-C quits."}},
      {{16, 53},
       {"tumkins needs a terminal of at least 80 x 24; this", "one is 53 x 16.",
        "Control-C quits."}},
      {{10, 30},
       {"tumkins needs a terminal of at", "least 80 x 24; this one is", "30 x 10.",
        "Control-C quits."}},
      // A size is one word.
      {{8, 12},
       {"tumkins", "needs a", "terminal of", "at least", "80 x 24;", "this one is", "12 x 8.",
        "Control-C", "quits."}},
      // A word wider than the window is cut at its edge, on lines of its own.
      {{3, 5},
       {"tumki", "ns", "needs", "a", "termi", "nal", "of at", "least", "80 x ", "24;", "this",
        "one", "is", "5 x 3", ".", "Contr", "ol-C", "quits", "."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TooSmallNotice(c.size), c.lines) << c.size.columns << " x " << c.size.rows;
  }
  // A window of no width, as one may be reported for a moment: a character on each line.
  std::string characters;
  for (const std::string& line : TooSmallNotice({1, 0})) {
    EXPECT_EQ(line.size(), 1u);
    characters += line;
  }
  EXPECT_EQ(characters, "tumkinsneedsaterminalofatleast80 x 24;thisoneis0 x 1.Control-Cquits.");
}

// At every width the widest word fits: every line fits the window, and every word is there,
// whole and in its order.
TEST(TooSmallNoticeTest, EveryWidthKeepsEveryWordWhole) {
  for (int columns = 9; columns < 80; ++columns) {
    const std::string text = "tumkins needs a terminal of at least 80 x 24; this one is " +
                             std::to_string(columns) + " x 20. Control-C quits.";
    std::string joined;
    for (const std::string& line : TooSmallNotice({20, columns})) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << ": " << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << columns;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << columns;
  }
}

}  // namespace
}  // namespace tumkins
