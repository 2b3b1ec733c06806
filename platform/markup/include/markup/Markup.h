// CMarkup: an XML document with a cursor, over pugixml.
//
// Position model: a level (the children of the parent element, or the document's top level), the current
// element at that level (none at first) and the current child element of the current element.
// - FindElem(name) searches forward among the siblings after the current element (from the first one when
//   none is current) for an element of that name (any element for a null or empty name); on failure the
//   position is unchanged. FindChildElem does the same among the current element's children, after first
//   finding the first element of the level when no element is current.
// - IntoElem makes the current element the parent and the current child (if any) the current element; it
//   does nothing without a current element. OutOfElem returns to the parent.
// - GetAttrib is "" when absent; GetData is the element's text, "" when it has element children.
// - SetAttrib keeps attribute order (a new attribute goes last).
// - The declaration, processing instructions ("<?key?>" placeholders) and comments are kept; the
//   declaration is not an element.
// Files: Load detects UTF-16LE by its byte-order mark, else the declared encoding (GBK, GB2312, GB18030 and
// CP936 are read as code page 936), else UTF-8. Save keeps the document's encoding (UTF-16LE when loaded so
// or with MDF_UTF16LEFILE, else the declared one) and replaces the file atomically. Output is indented with
// tabs and LF line ends; whitespace-only text between elements is not kept.
#pragma once

#include <memory>

#include "mfc/cstring.h"

class CMarkup {
 public:
  enum MarkupDocFlags {
    MDF_UTF16LEFILE = 1,
    MDF_UTF8PREAMBLE = 4,
    MDF_IGNORECASE = 8,
  };
  enum MarkupNodeFlags {
    MNF_WITHCDATA = 0x01,
  };

  CMarkup();
  explicit CMarkup(LPCWSTR doc);
  CMarkup(const CMarkup& other);
  CMarkup& operator=(const CMarkup& other);
  ~CMarkup();

  bool Load(LPCWSTR path);
  bool Save(LPCWSTR path);
  bool SetDoc(LPCWSTR doc);
  CString GetDoc() const;
  bool IsWellFormed() const;
  CString GetError() const;
  void SetDocFlags(int flags);
  int GetDocFlags() const;

  bool FindElem(LPCWSTR name = nullptr);
  bool FindChildElem(LPCWSTR name = nullptr);
  bool IntoElem();
  bool OutOfElem();
  void ResetPos();
  void ResetMainPos();
  void ResetChildPos();
  bool SavePos(LPCWSTR name = L"");
  bool RestorePos(LPCWSTR name = L"");

  CString GetTagName() const;
  CString GetChildTagName() const;
  CString GetAttrib(LPCWSTR name) const;
  CString GetChildAttrib(LPCWSTR name) const;
  CString GetData() const;
  CString GetChildData() const;

  bool SetAttrib(LPCWSTR name, LPCWSTR value);
  bool SetAttrib(LPCWSTR name, int value);
  bool SetChildAttrib(LPCWSTR name, LPCWSTR value);
  bool SetChildAttrib(LPCWSTR name, int value);
  bool SetData(LPCWSTR data, int flags = 0);
  bool SetData(int value);
  bool SetChildData(LPCWSTR data, int flags = 0);
  bool SetChildData(int value);

  bool AddElem(LPCWSTR name, LPCWSTR data = nullptr, int flags = 0);
  bool AddElem(LPCWSTR name, int value, int flags = 0);
  bool InsertElem(LPCWSTR name, LPCWSTR data = nullptr, int flags = 0);
  bool AddChildElem(LPCWSTR name, LPCWSTR data = nullptr, int flags = 0);
  bool AddChildElem(LPCWSTR name, int value, int flags = 0);
  bool RemoveElem();
  bool RemoveChildElem();

  CString GetSubDoc() const;
  CString GetChildSubDoc() const;
  bool AddSubDoc(LPCWSTR subDoc);
  bool InsertSubDoc(LPCWSTR subDoc);
  bool AddChildSubDoc(LPCWSTR subDoc);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
