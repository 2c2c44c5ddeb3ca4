#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "presets/XmlNodeTree.h"

TEST(XmlNodeTree, RecordsTheNodesOfTheDocument)
{
  const std::string text = "<?xml version=\"1.0\" ?><root Name=\"n\" b='2'>hello<!-- c --><child/></root><!-- after -->";
  auto tree = ParseXmlTree(text.c_str(), text.size(), nullptr);
  ASSERT_TRUE(tree);
  XmlNodeRecord* root = XmlTreeRoot(tree.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->mKind, kXmlNodeElement);
  EXPECT_STREQ(root->mName, "root");

  ASSERT_NE(root->mFirstChild, nullptr);
  EXPECT_EQ(root->mFirstChild->mKind, kXmlNodeText);
  EXPECT_STREQ(root->mFirstChild->mText, "hello");
  const XmlNodeRecord* comment = root->mFirstChild->mNextSibling;
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(comment->mKind, kXmlNodeOther);
  const XmlNodeRecord* child = comment->mNextSibling;
  ASSERT_NE(child, nullptr);
  EXPECT_STREQ(child->mName, "child");
  EXPECT_EQ(child->mFirstAttr, nullptr);
  // The root's record links on to what follows the root element.
  ASSERT_NE(root->mNextSibling, nullptr);
  EXPECT_EQ(root->mNextSibling->mKind, kXmlNodeOther);

  EXPECT_STREQ(FindXmlAttr(root, "NAME")->mValue, "n");
  EXPECT_STREQ(FindXmlAttr(root, "b")->mValue, "2");
  EXPECT_EQ(FindXmlAttr(root, "c"), nullptr);
  EXPECT_EQ(FindXmlAttr(root, ""), nullptr);
  EXPECT_EQ(FindXmlAttr(nullptr, "b"), nullptr);
  char* copy = DupXmlAttrValue(root, "name");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "n");
  FreeXmlString(copy);
  EXPECT_EQ(DupXmlAttrValue(root, "missing"), nullptr);

  ReleaseXmlTree(tree.get());
  EXPECT_EQ(XmlTreeRoot(tree.get()), nullptr);
  EXPECT_EQ(tree->mDocument, nullptr);
  ReleaseXmlTree(nullptr);
}

TEST(XmlNodeTree, RefusesTextsThatAreNotExactlyTheirLengthOrDoNotParse)
{
  const char* text = "<a>x</a>";
  EXPECT_FALSE(ParseXmlTree(text, std::strlen(text) - 1, nullptr));
  EXPECT_FALSE(ParseXmlTree("<a><b></a>", 10, "doc"));
  EXPECT_FALSE(ParseXmlTree(nullptr, 0, nullptr));
  EXPECT_TRUE(ParseXmlTree(text, std::strlen(text), "doc"));
}

// Long sibling lists are walked without recursion.
TEST(XmlNodeTree, ManySiblingsAreRecorded)
{
  std::string text = "<r>";
  for (int i = 0; i < 200000; ++i) text += "t<!--c-->";
  text += "<last/></r>";
  auto tree = ParseXmlTree(text.c_str(), text.size(), nullptr);
  ASSERT_TRUE(tree);
  int count = 0;
  const XmlNodeRecord* node = XmlTreeRoot(tree.get())->mFirstChild;
  for (; node->mNextSibling; node = node->mNextSibling) ++count;
  EXPECT_EQ(count, 400000);
  EXPECT_STREQ(node->mName, "last");
}
