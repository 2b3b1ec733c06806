#include "markup/Markup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win/codepage.h"
#include "win/path.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Markup, FindElemSearchesForwardAndKeepsPositionOnFailure) {
  CMarkup xml(L"<?xml version=\"1.0\"?><root><a id=\"1\"/><b/><a id=\"2\">text</a></root>");
  EXPECT_FALSE(xml.IntoElem());  // nothing current yet
  ASSERT_TRUE(xml.FindElem());   // the declaration is not an element
  EXPECT_STREQ(xml.GetTagName(), L"root");
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem(L"a"));
  EXPECT_STREQ(xml.GetAttrib(L"id"), L"1");
  ASSERT_TRUE(xml.FindElem(L"a"));
  EXPECT_STREQ(xml.GetAttrib(L"id"), L"2");
  EXPECT_FALSE(xml.FindElem(L"a"));
  EXPECT_FALSE(xml.FindElem(L"b"));  // behind the current element
  EXPECT_STREQ(xml.GetAttrib(L"id"), L"2");
  EXPECT_STREQ(xml.GetData(), L"text");
  EXPECT_STREQ(xml.GetAttrib(L"missing"), L"");
  xml.ResetMainPos();
  ASSERT_TRUE(xml.FindElem(L"b"));
  EXPECT_TRUE(xml.OutOfElem());
  EXPECT_STREQ(xml.GetTagName(), L"root");
  EXPECT_STREQ(xml.GetData(), L"");  // has element children
  EXPECT_FALSE(xml.OutOfElem());
}

TEST(Markup, ChildElementsAndSavedPositions) {
  CMarkup xml(L"<xml><style name=\"s1\"><panel/></style><style name=\"s2\" k=\"v\">data</style></xml>");
  ASSERT_TRUE(xml.FindChildElem(L"style"));  // finds the root first
  EXPECT_STREQ(xml.GetTagName(), L"xml");
  EXPECT_STREQ(xml.GetChildAttrib(L"name"), L"s1");
  ASSERT_TRUE(xml.FindChildElem(L"style"));
  EXPECT_STREQ(xml.GetChildData(), L"data");
  EXPECT_FALSE(xml.FindChildElem(L"style"));
  EXPECT_STREQ(xml.GetChildAttrib(L"name"), L"s2");
  ASSERT_TRUE(xml.IntoElem());  // the current child becomes current
  EXPECT_STREQ(xml.GetAttrib(L"k"), L"v");
  EXPECT_TRUE(xml.SavePos(L"here"));
  xml.ResetPos();
  EXPECT_TRUE(xml.RestorePos(L"here"));
  EXPECT_STREQ(xml.GetAttrib(L"name"), L"s2");
  EXPECT_FALSE(xml.RestorePos(L"never"));
  const CMarkup copy(xml);  // a copy keeps document and position
  EXPECT_STREQ(copy.GetAttrib(L"name"), L"s2");
}

TEST(Markup, EditingKeepsAttributeOrder) {
  CMarkup xml;
  ASSERT_TRUE(xml.SetDoc(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
  ASSERT_TRUE(xml.AddElem(L"defaultpage"));
  EXPECT_TRUE(xml.SetAttrib(L"status", 3));
  EXPECT_TRUE(xml.SetAttrib(L"stylename", L"a&b"));
  EXPECT_TRUE(xml.SetAttrib(L"status", L"4"));  // stays first
  EXPECT_TRUE(xml.AddChildElem(L"item", L"<v>"));
  EXPECT_TRUE(xml.AddChildElem(L"item", 2));
  EXPECT_STREQ(xml.GetChildData(), L"2");
  EXPECT_FALSE(xml.SetData(L"x"));  // has element children
  EXPECT_STREQ(xml.GetSubDoc(),
               L"<defaultpage status=\"4\" stylename=\"a&amp;b\">\n\t<item>&lt;v&gt;</item>\n\t<item>2</item>\n</defaultpage>\n");
  EXPECT_TRUE(xml.RemoveChildElem());
  EXPECT_STREQ(xml.GetChildData(), L"<v>");
  EXPECT_TRUE(xml.IntoElem());
  EXPECT_TRUE(xml.AddElem(L"after"));
  EXPECT_TRUE(xml.RemoveElem());
  EXPECT_STREQ(xml.GetTagName(), L"item");  // the previous element becomes current
  EXPECT_TRUE(xml.OutOfElem());
  const CString doc = xml.GetDoc();
  EXPECT_EQ(doc.Find(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"), 0);
  EXPECT_EQ(doc.Find(L"after"), -1);
}

TEST(Markup, ProcessingInstructionsSurviveSubDocs) {
  CMarkup src(L"<root><?key1?><item name=\"x\"><?key2 value?></item></root>");
  ASSERT_TRUE(src.FindElem(L"root"));
  const CString sub = src.GetSubDoc();
  EXPECT_NE(sub.Find(L"<?key1?>"), -1);
  EXPECT_NE(sub.Find(L"<?key2 value?>"), -1);
  CMarkup dst(L"<top><first/></top>");
  ASSERT_TRUE(dst.FindElem(L"top"));
  ASSERT_TRUE(dst.AddChildSubDoc(sub));
  EXPECT_STREQ(dst.GetChildTagName(), L"root");
  ASSERT_TRUE(dst.IntoElem());
  ASSERT_TRUE(dst.FindChildElem(L"item"));
  EXPECT_STREQ(dst.GetChildAttrib(L"name"), L"x");
  EXPECT_NE(dst.GetDoc().Find(L"<?key2 value?>"), -1);
  dst.ResetPos();
  ASSERT_TRUE(dst.FindElem());
  ASSERT_TRUE(dst.AddSubDoc(L"<second/>"));
  EXPECT_STREQ(dst.GetTagName(), L"second");
  EXPECT_FALSE(dst.AddSubDoc(L"<broken"));
}

class MarkupFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_markup_XXXXXX";
    dir_ = mkdtemp(tmpl);
    dirW_ = win::FromNativePath(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
  std::wstring dirW_;
};

TEST_F(MarkupFiles, GbkDocumentIsReadAndSavedBackAsGbk) {
  const std::wstring text =
      L"<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<root name=\"\u4E2D\u6587\">\n\t<item>\u503C</item>\n</root>\n";
  std::ofstream(dir_ + "/gbk.xml", std::ios::binary) << win::WideToMultiByte(text, CP_GBK);
  CMarkup xml;
  ASSERT_TRUE(xml.Load((dirW_ + L"\\GBK.xml").c_str()));
  ASSERT_TRUE(xml.FindElem(L"root"));
  EXPECT_STREQ(xml.GetAttrib(L"name"), L"\u4E2D\u6587");
  ASSERT_TRUE(xml.Save((dirW_ + L"\\out.xml").c_str()));
  EXPECT_EQ(ReadAll(dir_ + "/out.xml"), win::WideToMultiByte(text, CP_GBK));  // unchanged, still 936
  ASSERT_TRUE(xml.SetAttrib(L"name", L"\u65B0"));
  ASSERT_TRUE(xml.Save((dirW_ + L"\\out.xml").c_str()));
  EXPECT_NE(ReadAll(dir_ + "/out.xml").find("name=\"\xD0\xC2\""), std::string::npos);
}

TEST_F(MarkupFiles, Utf16FilesAndEncodings) {
  const std::wstring text = L"<root a=\"\u4E2D\" />\n";
  std::ofstream(dir_ + "/u16.xml", std::ios::binary) << "\xFF\xFE" + win::Utf16LEBytes(win::WideToUtf16(text));
  CMarkup xml;
  ASSERT_TRUE(xml.Load((dirW_ + L"/u16.xml").c_str()));
  ASSERT_TRUE(xml.FindElem());
  EXPECT_STREQ(xml.GetAttrib(L"a"), L"\u4E2D");
  ASSERT_TRUE(xml.Save((dirW_ + L"/u16b.xml").c_str()));
  EXPECT_EQ(ReadAll(dir_ + "/u16b.xml"), ReadAll(dir_ + "/u16.xml"));

  // A UTF-8 declaration saved with the UTF-16LE flag is written as UTF-16LE, as the original class does.
  CMarkup flagged(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<navi/>");
  flagged.SetDocFlags(CMarkup::MDF_UTF16LEFILE);
  ASSERT_TRUE(flagged.Save((dirW_ + L"/flag.xml").c_str()));
  EXPECT_EQ(ReadAll(dir_ + "/flag.xml").substr(0, 4), std::string("\xFF\xFE<\0", 4));

  CMarkup plain(L"<r>\u4E2D</r>");
  ASSERT_TRUE(plain.Save((dirW_ + L"/plain.xml").c_str()));
  EXPECT_EQ(ReadAll(dir_ + "/plain.xml"), "<r>\xE4\xB8\xAD</r>\n");
  EXPECT_FALSE(xml.Load((dirW_ + L"/missing.xml").c_str()));
  EXPECT_TRUE(xml.GetDoc().IsEmpty());
  std::ofstream(dir_ + "/bad.xml") << "<a><b></a>";
  EXPECT_FALSE(xml.Load((dirW_ + L"/bad.xml").c_str()));
  EXPECT_FALSE(xml.IsWellFormed());
  EXPECT_FALSE(plain.Save((dirW_ + L"/no/dir.xml").c_str()));
}

}  // namespace
