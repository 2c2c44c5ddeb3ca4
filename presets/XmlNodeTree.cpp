/*
 * Parses bounded XML text into a TinyXML document and mirrors it as plain linked records held in
 * the tree's deques, which the attribute lookups walk. The records borrow the document's strings,
 * so no pointer taken from them may be used after ReleaseXmlTree or the tree is gone.
 */
#include "presets/XmlNodeTree.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "presets/XmlParse.h"

std::unique_ptr<XmlTree> ParseXmlTree(const char* text, size_t length, const char* docName)
{
  // With length 5, a zero at index 2 gives 2 and a nonzero byte at index 5 gives 6, and both are
  // refused.
  if (!text || strnlen(text, length + 1) != length) return nullptr;
  auto doc = std::make_unique<TiXmlDocument>(docName ? docName : "");
  if (!ParseXmlBounded(*doc, text, TIXML_DEFAULT_ENCODING)) return nullptr;
  auto tree = std::make_unique<XmlTree>();
  tree->mDocument = std::move(doc);
  tree->mRoot = MakeXmlNodeRecord(*tree, tree->mDocument->FirstChildElement());
  return tree;
}

XmlNodeRecord* XmlTreeRoot(XmlTree* tree)
{
  return tree ? tree->mRoot : nullptr;
}

XmlAttrRecord* MakeXmlAttrRecords(XmlTree& tree, const TiXmlAttribute* attribute)
{
  XmlAttrRecord* first = nullptr;
  XmlAttrRecord** link = &first;
  for (; attribute; attribute = attribute->Next())
  {
    // A deque keeps earlier records in place as it grows, so the links already handed out stay
    // valid.
    XmlAttrRecord& record = tree.mAttrs.emplace_back();
    record.mName = attribute->Name();
    record.mValue = attribute->Value();
    *link = &record;
    // link always names the field that takes the next record: first, then the previous record's
    // mNext.
    link = &record.mNext;
  }
  return first;
}

XmlNodeRecord* MakeXmlNodeRecord(XmlTree& tree, const TiXmlNode* node)
{
  XmlNodeRecord* first = nullptr;
  // Each pending entry is a sibling list still to be built and the link that receives it.
  std::vector<std::pair<const TiXmlNode*, XmlNodeRecord**>> pending{{node, &first}};
  while (!pending.empty())
  {
    // Lists are popped from the back, so a child list is built only after its whole sibling list,
    // but it hangs from its parent's mFirstChild and the links keep document order.
    auto [sibling, link] = pending.back();
    pending.pop_back();
    for (; sibling; sibling = sibling->NextSibling())
    {
      XmlNodeRecord& record = tree.mNodes.emplace_back();
      if (const TiXmlElement* element = sibling->ToElement())
      {
        record.mKind = kXmlNodeElement;
        record.mName = element->Value();
        record.mFirstAttr = MakeXmlAttrRecords(tree, element->FirstAttribute());
      }
      else if (const TiXmlText* text = sibling->ToText())
      {
        record.mKind = kXmlNodeText;
        record.mText = text->Value();
      }
      *link = &record;
      link = &record.mNextSibling;
      if (sibling->FirstChild()) pending.emplace_back(sibling->FirstChild(), &record.mFirstChild);
    }
  }
  return first;
}

XmlAttrRecord* FindXmlAttr(XmlNodeRecord* element, const char* name)
{
  if (!element || !name || !*name) return nullptr;
  for (XmlAttrRecord* attr = element->mFirstAttr; attr; attr = attr->mNext)
    if (attr->mName && ::strcasecmp(attr->mName, name) == 0) return attr;
  return nullptr;
}

char* DupXmlAttrValue(XmlNodeRecord* element, const char* name)
{
  const XmlAttrRecord* attr = FindXmlAttr(element, name);
  if (!attr || !attr->mValue) return nullptr;
  // This equals a full copy, and its malloc-backed result is what FreeXmlString's free expects.
  return ::strndup(attr->mValue, std::strlen(attr->mValue));
}

void FreeXmlString(char* text)
{
  std::free(text);
}

void ReleaseXmlTree(XmlTree* tree)
{
  if (!tree) return;
  tree->mRoot = nullptr;
  tree->mNodes.clear();
  tree->mAttrs.clear();
  tree->mDocument.reset();
}
