// The terminfo reader: what it finds for each terminal type, and nothing for a type that
// terminfo does not know.
#include "console/posix/terminfo_capabilities.h"

#include <gtest/gtest.h>

#include <string>

#include "../terminal_types.h"

namespace tumkins {
namespace {

bool Described(std::string_view term) {
  // The entries of ncurses-base are there wherever libtinfo is; st's come with
  // ncurses-term, which a machine may lack.
  return term != "st-256color" ||
         system(("infocmp " + std::string(term) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(TerminfoCapabilitiesTest, ReadsEachTerminalTypesEntry) {
  EXPECT_FALSE(TerminfoCapabilities(nullptr).has_value()) << "TERM unset";
  EXPECT_FALSE(TerminfoCapabilities("").has_value());
  if (!TerminfoLibraryLoads()) GTEST_SKIP() << "no terminfo library (libtinfo) loads here";
  for (const auto& type : testing::kTerminalTypes) {
    SCOPED_TRACE(std::string(type.term));
    if (!Described(type.term)) continue;
    const auto capabilities = TerminfoCapabilities(std::string(type.term).c_str());
    if (!type.in_terminfo) {
      EXPECT_FALSE(capabilities.has_value());
      continue;
    }
    ASSERT_TRUE(capabilities.has_value());
    EXPECT_EQ(*capabilities, type.capabilities);
  }
}

}  // namespace
}  // namespace tumkins
