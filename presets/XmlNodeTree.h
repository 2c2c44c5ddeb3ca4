#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include <tinyxml.h>

// A read-only tree of plain records over a parsed TinyXML document. The names, texts and
// values point into the document's own strings and are valid while the tree holds it.

struct XmlAttrRecord
{
  const char* mName = nullptr;
  const char* mValue = nullptr;
  XmlAttrRecord* mNext = nullptr;
};

enum EXmlNodeKind
{
  kXmlNodeOther = 0, // comment, declaration, unknown markup
  kXmlNodeElement = 1,
  kXmlNodeText = 2
};

struct XmlNodeRecord
{
  int mKind = kXmlNodeOther;
  const char* mName = nullptr;           // elements only
  const char* mText = nullptr;           // text nodes only
  XmlAttrRecord* mFirstAttr = nullptr;   // elements with attributes only
  XmlNodeRecord* mFirstChild = nullptr;
  XmlNodeRecord* mNextSibling = nullptr;
};

// The parsed document and the records built from it; the root is the record of the
// document's first child element, linked on to the nodes that follow it.
struct XmlTree
{
  std::unique_ptr<TiXmlDocument> mDocument;
  XmlNodeRecord* mRoot = nullptr;
  std::deque<XmlNodeRecord> mNodes;
  std::deque<XmlAttrRecord> mAttrs;
};

// Parses text[0..length) (text[length] must be the terminating zero, with no zero byte
// before it) into a tree; null when it does not parse.
std::unique_ptr<XmlTree> ParseXmlTree(const char* text, size_t length, const char* docName);

XmlNodeRecord* XmlTreeRoot(XmlTree* tree);

// The first attribute of the element whose name equals name, ignoring letter case; null
// for no element, no or an empty name, or no match.
XmlAttrRecord* FindXmlAttr(XmlNodeRecord* element, const char* name);

// A new zero-terminated copy of the value FindXmlAttr finds, or null; free it with
// FreeXmlString.
char* DupXmlAttrValue(XmlNodeRecord* element, const char* name);
void FreeXmlString(char* text);

// Releases the document and every record; the tree stays, empty. Nothing for null.
void ReleaseXmlTree(XmlTree* tree);

// The records of the node, its following siblings and all their descendants, owned by the
// tree; built without recursion, so any number of siblings or levels is walked.
XmlNodeRecord* MakeXmlNodeRecord(XmlTree& tree, const TiXmlNode* node);
// The records of the attribute and the attributes after it, in document order.
XmlAttrRecord* MakeXmlAttrRecords(XmlTree& tree, const TiXmlAttribute* attribute);
