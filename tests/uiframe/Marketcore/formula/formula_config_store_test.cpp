// The formula catalogue store: defaults copied, files built from loose files, versions synchronised with the
// user's syntax colours kept, and a damaged user file replaced by the defaults.
#include <gtest/gtest.h>

#include <fstream>

#include "FormulaTree.h"
#include "formula/FormulaConfigStore.h"

using formulatest::FormulaTree;

namespace {

std::string Stream(FormulaConfigStore& store, const wchar_t* name) {
  const int size = store.GetStreamSize(name);
  if (size == 0) return "<none>";
  std::vector<char> buffer(static_cast<size_t>(size), 'x');
  store.ReadStream(name, buffer.data(), size);
  EXPECT_EQ(buffer.back(), 0);
  return std::string(buffer.data(), buffer.size() - 1);
}

void WriteCompound(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& streams) {
  std::ofstream(path, std::ios::binary) << fundamo::CompoundFile::Build(streams);
}

TEST(FormulaConfigStore, DefaultsLooseFilesAndSynchronisation) {
  {  // No user file: the defaults are copied and read.
    FormulaTree tree(false);
    WriteCompound(tree.program / "config/formula.default", {{"version", "00000002"}, {"funcinfo.txt", "0123456789"}});
    FormulaConfigStore store;
    EXPECT_TRUE(std::filesystem::exists(tree.program / "config/formula"));
    EXPECT_EQ(store.GetStreamSize(L"funcinfo.txt"), 11);
    EXPECT_EQ(Stream(store, L"funcinfo.txt"), "0123456789");
    char small[4] = {'a', 'b', 'c', 'd'};
    store.ReadStream(L"funcinfo.txt", small, 4);
    EXPECT_STREQ(small, "012");
  }
  {  // Neither file: made from the loose files, a missing one an empty stream.
    FormulaTree tree(false);
    tree.tree.WriteFile("prog/config/wordlist.txt", "[KEYWORD]\nAND\n");
    FormulaConfigStore store;
    EXPECT_TRUE(store.HasStorage());
    EXPECT_EQ(Stream(store, L"wordlist.txt"), "[KEYWORD]\nAND\n");
    EXPECT_EQ(Stream(store, L"fdict.xml"), "");
    EXPECT_EQ(Stream(store, L"nothing"), "<none>");
  }
  {  // Other versions: the defaults' streams replace the user's, except the syntax colours; extras stay.
    FormulaTree tree(false);
    WriteCompound(tree.program / "config/formula.default",
                  {{"version", "00000002"}, {"funcinfo.txt", "new"}, {"syntaxcolor.xml", "shipped colours"}});
    WriteCompound(tree.program / "config/formula", {{"version", "00000001"},
                                                    {"funcinfo.txt", "old"},
                                                    {"syntaxcolor.xml", "my colours"},
                                                    {"mine.txt", std::string(5000, 'm')}});
    FormulaConfigStore store;
    EXPECT_EQ(Stream(store, L"funcinfo.txt"), "new");
    EXPECT_EQ(Stream(store, L"syntaxcolor.xml"), "my colours");
    EXPECT_EQ(Stream(store, L"version"), "00000002");
    EXPECT_EQ(Stream(store, L"mine.txt"), std::string(5000, 'm'));
  }
  {  // Equal versions: the user's file stays as it is.
    FormulaTree tree(false);
    WriteCompound(tree.program / "config/formula.default", {{"version", "00000002"}, {"funcinfo.txt", "new"}});
    WriteCompound(tree.program / "config/formula", {{"version", "00000002"}, {"funcinfo.txt", "mine"}});
    FormulaConfigStore store;
    EXPECT_EQ(Stream(store, L"funcinfo.txt"), "mine");
  }
  for (const std::string& damage : {std::string("not a compound file at all"), std::string(4096, '\0')}) {
    FormulaTree tree(false);
    WriteCompound(tree.program / "config/formula.default", {{"version", "00000002"}, {"funcinfo.txt", "new"}});
    std::string bytes = fundamo::CompoundFile::Build({{"version", "00000002"}, {"funcinfo.txt", "mine"}});
    bytes.replace(0, std::min(bytes.size(), damage.size()), damage);
    std::ofstream(tree.program / "config/formula", std::ios::binary) << bytes;
    FormulaConfigStore store;
    EXPECT_EQ(Stream(store, L"funcinfo.txt"), "new") << "damaged user file replaced";
  }
}

}  // namespace
