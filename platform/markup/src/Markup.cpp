#include "markup/Markup.h"

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/path.h"

namespace {

constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                            pugi::parse_doctype;
constexpr unsigned kFormat = pugi::format_indent | pugi::format_no_declaration;

std::string U8(LPCWSTR s) { return s ? win::WideToMultiByte(s, CP_UTF8) : std::string(); }
CString W(const char* s) { return CString(win::MultiByteToWide(s ? s : "", CP_UTF8)); }
CString W(const std::string& s) { return CString(win::MultiByteToWide(s, CP_UTF8)); }

enum class Encoding { Utf8, Gbk, Utf16 };

bool IsGbkName(std::string name) {
  for (auto& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return name == "gbk" || name == "gb2312" || name == "gb18030" || name == "cp936" || name == "x-gbk";
}

// The encoding named in an XML declaration at the start of `text`, or "".
std::string DeclaredEncoding(std::string_view text) {
  if (text.substr(0, 5) != "<?xml") return {};
  const size_t end = text.find("?>");
  const std::string_view decl = text.substr(0, end);
  const size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  size_t q = decl.find_first_of("\"'", at);
  if (q == std::string_view::npos) return {};
  const size_t close = decl.find(decl[q], q + 1);
  if (close == std::string_view::npos) return {};
  return std::string(decl.substr(q + 1, close - q - 1));
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string Print(const pugi::xml_node& node) {
  StringWriter w;
  node.print(w, "\t", kFormat, pugi::encoding_utf8);
  return w.out;
}

bool IsElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

pugi::xml_node PrevElement(pugi::xml_node n) {
  for (n = n.previous_sibling(); n && !IsElement(n); n = n.previous_sibling()) {
  }
  return n;
}

// Child-index path from the document, used to carry positions over to a copied document.
std::vector<size_t> PathOf(pugi::xml_node n) {
  std::vector<size_t> path;
  while (n && n.parent()) {
    size_t i = 0;
    for (auto s = n.previous_sibling(); s; s = s.previous_sibling()) ++i;
    path.insert(path.begin(), i);
    n = n.parent();
  }
  return path;
}

pugi::xml_node NodeAt(const pugi::xml_document& doc, const std::vector<size_t>& path) {
  pugi::xml_node n = doc;
  for (size_t i : path) {
    n = n.first_child();
    for (size_t k = 0; k < i && n; ++k) n = n.next_sibling();
  }
  return n;
}

}  // namespace

struct CMarkup::Impl {
  struct Pos {
    pugi::xml_node parent, cur, child;
  };
  pugi::xml_document doc;
  Pos pos;
  std::map<std::wstring, Pos> saved;
  int flags = 0;
  Encoding loaded = Encoding::Utf8;
  bool utf8Bom = false;
  std::string error;

  void Reset() {
    pos = Pos{doc, {}, {}};
    saved.clear();
  }

  bool Parse(const std::string& utf8) {
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(utf8.data(), utf8.size(), kParse, pugi::encoding_utf8);
    Reset();
    // A document that has only its declaration so far is being built, not broken.
    const bool ok = r || r.status == pugi::status_no_document_element;
    error = ok ? "" : r.description();
    return ok;
  }

  bool NameMatches(const pugi::xml_node& n, const std::string& name) const {
    if (name.empty()) return true;
    if (!(flags & MDF_IGNORECASE)) return name == n.name();
    const char* a = n.name();
    size_t i = 0;
    for (; a[i] && i < name.size(); ++i) {
      auto lo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
      if (lo(a[i]) != lo(name[i])) return false;
    }
    return a[i] == 0 && i == name.size();
  }

  pugi::xml_node FindFrom(pugi::xml_node n, LPCWSTR name) const {
    const std::string want = U8(name);
    for (; n; n = n.next_sibling())
      if (IsElement(n) && NameMatches(n, want)) return n;
    return {};
  }

  static void SetText(pugi::xml_node n, LPCWSTR data, int flags) {
    while (n.first_child()) n.remove_child(n.first_child());
    if (data && *data) n.append_child(flags & MNF_WITHCDATA ? pugi::node_cdata : pugi::node_pcdata).set_value(U8(data).c_str());
  }

  static bool HasElementChild(const pugi::xml_node& n) {
    for (auto c = n.first_child(); c; c = c.next_sibling())
      if (IsElement(c)) return true;
    return false;
  }

  static CString Text(const pugi::xml_node& n) {
    if (!n || HasElementChild(n)) return CString();
    std::string s;
    for (auto c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
    return W(s);
  }

  static bool SetAttr(pugi::xml_node n, LPCWSTR name, LPCWSTR value) {
    if (!n || name == nullptr || *name == 0) return false;
    const std::string key = U8(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a) a = n.append_attribute(key.c_str());
    return a.set_value(U8(value).c_str());
  }

  // Parses a fragment into a scratch document; the elements of its top level are inserted by `place`.
  template <class Place>
  bool InsertSubDoc(LPCWSTR subDoc, Place place) {
    pugi::xml_document frag;
    const std::string text = U8(subDoc);
    if (!frag.load_buffer(text.data(), text.size(), kParse & ~pugi::parse_declaration, pugi::encoding_utf8))
      return false;
    pugi::xml_node first;
    for (auto n = frag.first_child(); n; n = n.next_sibling())
      if (IsElement(n)) {
        first = n;
        break;
      }
    if (!first) return false;
    return static_cast<bool>(place(first));
  }

  Encoding SaveEncoding() const {
    if ((flags & MDF_UTF16LEFILE) || loaded == Encoding::Utf16) return Encoding::Utf16;
    for (auto n = doc.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_declaration)
        return IsGbkName(n.attribute("encoding").value()) ? Encoding::Gbk : Encoding::Utf8;
    return loaded;
  }

  std::string Serialise() const {
    StringWriter w;
    doc.save(w, "\t", kFormat, pugi::encoding_utf8);
    return w.out;
  }
};

CMarkup::CMarkup() : m_impl(std::make_unique<Impl>()) { m_impl->Reset(); }

CMarkup::CMarkup(LPCWSTR doc) : CMarkup() { SetDoc(doc); }

CMarkup::CMarkup(const CMarkup& other) : CMarkup() { *this = other; }

CMarkup& CMarkup::operator=(const CMarkup& other) {
  if (this == &other) return *this;
  Impl& me = *m_impl;
  const Impl& them = *other.m_impl;
  me.doc.reset(them.doc);
  me.flags = them.flags;
  me.loaded = them.loaded;
  me.utf8Bom = them.utf8Bom;
  me.error = them.error;
  auto map = [&](const Impl::Pos& p) {
    return Impl::Pos{NodeAt(me.doc, PathOf(p.parent)), p.cur ? NodeAt(me.doc, PathOf(p.cur)) : pugi::xml_node(),
                     p.child ? NodeAt(me.doc, PathOf(p.child)) : pugi::xml_node()};
  };
  me.pos = map(them.pos);
  me.saved.clear();
  for (const auto& [name, p] : them.saved) me.saved[name] = map(p);
  return *this;
}

CMarkup::~CMarkup() = default;

bool CMarkup::Load(LPCWSTR path) {
  Impl& m = *m_impl;
  std::string bytes;
  m.loaded = Encoding::Utf8;
  m.utf8Bom = false;
  if (path == nullptr || !win::ReadWholeFile(win::ToNativePath(path), bytes)) {
    m.doc.reset();
    m.Reset();
    m.error = "file not found";
    return false;
  }
  std::string utf8;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    m.loaded = Encoding::Utf16;
    utf8 = win::WideToMultiByte(win::Utf16ToWide(win::Utf16FromLEBytes(std::string_view(bytes).substr(2))), CP_UTF8);
  } else if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    m.utf8Bom = true;
    utf8 = bytes.substr(3);
  } else if (IsGbkName(DeclaredEncoding(bytes))) {
    m.loaded = Encoding::Gbk;
    utf8 = win::WideToMultiByte(win::MultiByteToWide(bytes, CP_GBK), CP_UTF8);
  } else {
    utf8 = std::move(bytes);
  }
  return m.Parse(utf8);
}

bool CMarkup::Save(LPCWSTR path) {
  if (path == nullptr) return false;
  const Impl& m = *m_impl;
  const std::string utf8 = m.Serialise();
  std::string bytes;
  switch (m.SaveEncoding()) {
    case Encoding::Utf16:
      bytes = "\xFF\xFE" + win::Utf16LEBytes(win::WideToUtf16(win::MultiByteToWide(utf8, CP_UTF8)));
      break;
    case Encoding::Gbk:
      bytes = win::WideToMultiByte(win::MultiByteToWide(utf8, CP_UTF8), CP_GBK);
      break;
    case Encoding::Utf8:
      bytes = (m.utf8Bom || (m.flags & MDF_UTF8PREAMBLE)) ? "\xEF\xBB\xBF" + utf8 : utf8;
      break;
  }
  return win::WriteFileAtomic(win::ToNativePath(path), bytes);
}

bool CMarkup::SetDoc(LPCWSTR doc) {
  m_impl->loaded = Encoding::Utf8;
  m_impl->utf8Bom = false;
  return m_impl->Parse(U8(doc));
}

CString CMarkup::GetDoc() const { return W(m_impl->Serialise()); }

bool CMarkup::IsWellFormed() const {
  return m_impl->error.empty() && m_impl->doc.document_element();
}

CString CMarkup::GetError() const { return W(m_impl->error); }
void CMarkup::SetDocFlags(int flags) { m_impl->flags = flags; }
int CMarkup::GetDocFlags() const { return m_impl->flags; }

bool CMarkup::FindElem(LPCWSTR name) {
  Impl& m = *m_impl;
  const pugi::xml_node start = m.pos.cur ? m.pos.cur.next_sibling() : m.pos.parent.first_child();
  const pugi::xml_node n = m.FindFrom(start, name);
  if (!n) return false;
  m.pos.cur = n;
  m.pos.child = {};
  return true;
}

bool CMarkup::FindChildElem(LPCWSTR name) {
  Impl& m = *m_impl;
  if (!m.pos.cur && !FindElem()) return false;
  const pugi::xml_node start = m.pos.child ? m.pos.child.next_sibling() : m.pos.cur.first_child();
  const pugi::xml_node n = m.FindFrom(start, name);
  if (!n) return false;
  m.pos.child = n;
  return true;
}

bool CMarkup::IntoElem() {
  Impl& m = *m_impl;
  if (!m.pos.cur) return false;
  m.pos = Impl::Pos{m.pos.cur, m.pos.child, {}};
  return true;
}

bool CMarkup::OutOfElem() {
  Impl& m = *m_impl;
  if (!m.pos.parent || m.pos.parent.type() == pugi::node_document) return false;
  m.pos = Impl::Pos{m.pos.parent.parent(), m.pos.parent, m.pos.cur};
  return true;
}

void CMarkup::ResetPos() { m_impl->pos = Impl::Pos{m_impl->doc, {}, {}}; }
void CMarkup::ResetMainPos() { m_impl->pos.cur = m_impl->pos.child = {}; }
void CMarkup::ResetChildPos() { m_impl->pos.child = {}; }

bool CMarkup::SavePos(LPCWSTR name) {
  m_impl->saved[name ? name : L""] = m_impl->pos;
  return true;
}

bool CMarkup::RestorePos(LPCWSTR name) {
  const auto it = m_impl->saved.find(name ? name : L"");
  if (it == m_impl->saved.end()) return false;
  m_impl->pos = it->second;
  return true;
}

CString CMarkup::GetTagName() const { return m_impl->pos.cur ? W(m_impl->pos.cur.name()) : CString(); }
CString CMarkup::GetChildTagName() const { return m_impl->pos.child ? W(m_impl->pos.child.name()) : CString(); }

CString CMarkup::GetAttrib(LPCWSTR name) const {
  const auto& n = m_impl->pos.cur;
  return n && name ? W(n.attribute(U8(name).c_str()).value()) : CString();
}

CString CMarkup::GetChildAttrib(LPCWSTR name) const {
  const auto& n = m_impl->pos.child;
  return n && name ? W(n.attribute(U8(name).c_str()).value()) : CString();
}

CString CMarkup::GetData() const { return Impl::Text(m_impl->pos.cur); }
CString CMarkup::GetChildData() const { return Impl::Text(m_impl->pos.child); }

bool CMarkup::SetAttrib(LPCWSTR name, LPCWSTR value) { return Impl::SetAttr(m_impl->pos.cur, name, value); }
bool CMarkup::SetAttrib(LPCWSTR name, int value) { return SetAttrib(name, std::to_wstring(value).c_str()); }
bool CMarkup::SetChildAttrib(LPCWSTR name, LPCWSTR value) { return Impl::SetAttr(m_impl->pos.child, name, value); }
bool CMarkup::SetChildAttrib(LPCWSTR name, int value) { return SetChildAttrib(name, std::to_wstring(value).c_str()); }

bool CMarkup::SetData(LPCWSTR data, int flags) {
  const auto& n = m_impl->pos.cur;
  if (!n || Impl::HasElementChild(n)) return false;
  Impl::SetText(n, data, flags);
  return true;
}
bool CMarkup::SetData(int value) { return SetData(std::to_wstring(value).c_str()); }

bool CMarkup::SetChildData(LPCWSTR data, int flags) {
  const auto& n = m_impl->pos.child;
  if (!n || Impl::HasElementChild(n)) return false;
  Impl::SetText(n, data, flags);
  return true;
}
bool CMarkup::SetChildData(int value) { return SetChildData(std::to_wstring(value).c_str()); }

bool CMarkup::AddElem(LPCWSTR name, LPCWSTR data, int flags) {
  Impl& m = *m_impl;
  if (name == nullptr || *name == 0) return false;
  const std::string tag = U8(name);
  pugi::xml_node n = m.pos.cur ? m.pos.parent.insert_child_after(tag.c_str(), m.pos.cur) : m.pos.parent.append_child(tag.c_str());
  if (!n) return false;
  Impl::SetText(n, data, flags);
  m.pos.cur = n;
  m.pos.child = {};
  return true;
}
bool CMarkup::AddElem(LPCWSTR name, int value, int flags) { return AddElem(name, std::to_wstring(value).c_str(), flags); }

bool CMarkup::InsertElem(LPCWSTR name, LPCWSTR data, int flags) {
  Impl& m = *m_impl;
  if (name == nullptr || *name == 0) return false;
  const std::string tag = U8(name);
  pugi::xml_node n = m.pos.cur ? m.pos.parent.insert_child_before(tag.c_str(), m.pos.cur) : m.pos.parent.prepend_child(tag.c_str());
  if (!n) return false;
  Impl::SetText(n, data, flags);
  m.pos.cur = n;
  m.pos.child = {};
  return true;
}

bool CMarkup::AddChildElem(LPCWSTR name, LPCWSTR data, int flags) {
  Impl& m = *m_impl;
  if (!m.pos.cur || name == nullptr || *name == 0) return false;
  const std::string tag = U8(name);
  pugi::xml_node n = m.pos.child ? m.pos.cur.insert_child_after(tag.c_str(), m.pos.child) : m.pos.cur.append_child(tag.c_str());
  if (!n) return false;
  Impl::SetText(n, data, flags);
  m.pos.child = n;
  return true;
}
bool CMarkup::AddChildElem(LPCWSTR name, int value, int flags) {
  return AddChildElem(name, std::to_wstring(value).c_str(), flags);
}

bool CMarkup::RemoveElem() {
  Impl& m = *m_impl;
  if (!m.pos.cur) return false;
  const pugi::xml_node prev = PrevElement(m.pos.cur);
  m.pos.parent.remove_child(m.pos.cur);
  m.pos.cur = prev;
  m.pos.child = {};
  return true;
}

bool CMarkup::RemoveChildElem() {
  Impl& m = *m_impl;
  if (!m.pos.child) return false;
  const pugi::xml_node prev = PrevElement(m.pos.child);
  m.pos.cur.remove_child(m.pos.child);
  m.pos.child = prev;
  return true;
}

CString CMarkup::GetSubDoc() const { return m_impl->pos.cur ? W(Print(m_impl->pos.cur)) : CString(); }
CString CMarkup::GetChildSubDoc() const { return m_impl->pos.child ? W(Print(m_impl->pos.child)) : CString(); }

bool CMarkup::AddSubDoc(LPCWSTR subDoc) {
  Impl& m = *m_impl;
  return m.InsertSubDoc(subDoc, [&](const pugi::xml_node& src) {
    pugi::xml_node n = m.pos.cur ? m.pos.parent.insert_copy_after(src, m.pos.cur) : m.pos.parent.append_copy(src);
    if (n) m.pos = Impl::Pos{m.pos.parent, n, {}};
    return n;
  });
}

bool CMarkup::InsertSubDoc(LPCWSTR subDoc) {
  Impl& m = *m_impl;
  return m.InsertSubDoc(subDoc, [&](const pugi::xml_node& src) {
    pugi::xml_node n = m.pos.cur ? m.pos.parent.insert_copy_before(src, m.pos.cur) : m.pos.parent.prepend_copy(src);
    if (n) m.pos = Impl::Pos{m.pos.parent, n, {}};
    return n;
  });
}

bool CMarkup::AddChildSubDoc(LPCWSTR subDoc) {
  Impl& m = *m_impl;
  if (!m.pos.cur) return false;
  return m.InsertSubDoc(subDoc, [&](const pugi::xml_node& src) {
    pugi::xml_node n = m.pos.child ? m.pos.cur.insert_copy_after(src, m.pos.child) : m.pos.cur.append_copy(src);
    if (n) m.pos.child = n;
    return n;
  });
}
