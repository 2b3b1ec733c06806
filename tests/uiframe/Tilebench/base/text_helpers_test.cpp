// The element library's text helpers.
#include <gtest/gtest.h>

#include <clocale>

#include "TextHelpers.h"

namespace {

TEST(ReplaceInText, Table) {
  const struct {
    const char* text;
    int start;
    const char* find;
    const char* with;
    bool all;
    const char* expected;
  } cases[] = {
      {"a.b.c", 0, ".", "-", false, "a-b.c"},
      {"a.b.c", 0, ".", "-", true, "a-b-c"},
      {"a.b.c", 2, ".", "-", true, "a.b-c"},  // an occurrence before the start stays
      {"a.b.c", 5, ".", "-", true, "a.b.c"},  // start at the length
      {"a.b.c", -1, ".", "-", true, "a.b.c"},
      {"a.b.c", 0, "x", "-", true, "a.b.c"},
      {"aa", 0, "a", "aa", true, "aaaa"},  // each occurrence present before the call doubled once
      {"abc", 1, "", "X", false, "aXbc"},  // an empty text to find is found at the start
      {"abc", 0, "", "X", true, "abc"},    // the all form with nothing to find does nothing
      {"abc", 0, "", "", true, "abc"},
      {"http://old.example/a?x=http://old.example/", 0, "http://old.example/", "https://new.example/", false,
       "https://new.example/a?x=http://old.example/"},
      {"ABC", 0, "b", "x", true, "ABC"},  // case-sensitive
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceInText(text, c.start, c.find, c.with, c.all);
    EXPECT_EQ(text, c.expected) << c.text << " / " << c.find;
  }
  std::string text = "x-x";
  ReplaceFirstInText(text, 0, "x", "y");
  EXPECT_EQ(text, "y-x");
}

TEST(DoubleToString, Decimals) {
  const struct {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {{3.14159, 2, "3.14"}, {2.675, 0, "3"}, {1.5, 3, "1.500"}, {-0.125, 2, "-0.12"}, {10, 1, "10.0"}};
  for (const auto& c : cases) EXPECT_EQ(DoubleToString(c.value, c.decimals), c.expected) << c.value;
}

TEST(DoubleToString, FollowsTheUserLocale) {
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(DoubleToString(1234567.891, 2), "1234567.89");
  if (saved) setenv("LC_ALL", keep.c_str(), 1);
  else unsetenv("LC_ALL");
}

}  // namespace
