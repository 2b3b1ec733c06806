// Skin XML to control trees.
#include "dui/UIDlgBuilder.h"

#include <pugixml.hpp>

#include <cwchar>
#include <filesystem>
#include <string>

#include "dui/UIButton.h"
#include "dui/UIContainer.h"
#include "dui/UIEdit.h"
#include "dui/UICombo.h"
#include "dui/UIDateTime.h"
#include "dui/UILabel.h"
#include "dui/UIList.h"
#include "dui/UILayouts.h"
#include "dui/UIManager.h"
#include "dui/UIRichEdit.h"
#include "dui/UIScrollBar.h"
#include "internal.h"
#include "markup/Markup.h"

namespace DuiLib {

using detail::Same;

namespace {

// Includes nest at most this deep (a file including itself stops here).
constexpr int kMaxIncludeDepth = 8;

std::wstring W(const pugi::char_t* s) { return pugi::as_wide(s); }

CDuiString ResolvePath(LPCTSTR xml) {
  std::wstring s(xml);
  for (auto& c : s)
    if (c == L'\\') c = L'/';
  if (!s.empty() && s[0] == L'/') return CDuiString(s.c_str());
  return CPaintManagerUI::GetResourcePath() + CDuiString(s.c_str());
}

}  // namespace

struct CDialogBuilder::Impl {
  CMarkup markup;
  pugi::xml_document doc;
  CDuiString source;  // file name, or "(text)"
  std::vector<CDuiString> errors;
  IDialogBuilderCallback* callback = nullptr;
  int includeDepth = 0;

  void Fail(const CDuiString& what) {
    CDuiString line;
    line.Format(L"Skin \"%ls\": %ls", source.GetString(), what.GetString());
    errors.push_back(line);
    detail::Log(line);
  }

  bool Load(LPCTSTR xml) {
    errors.clear();
    doc.reset();
    if (!xml || !*xml) {
      source = L"(none)";
      Fail(L"no skin file named");
      return false;
    }
    std::wstring text;
    if (xml[0] == L'<') {
      source = L"(text)";
      text = xml;
      markup.SetDoc(xml);
    } else {
      source = xml;
      const CDuiString path = ResolvePath(xml);
      if (!std::filesystem::exists(std::filesystem::path(std::wstring(path.GetString())))) {
        Fail(CDuiString(L"file not found: ") + path);
        return false;
      }
      if (!markup.Load(path)) {
        Fail(CDuiString(L"cannot be read: ") + markup.GetError());
        return false;
      }
      text = markup.GetDoc().GetString();
    }
    const pugi::xml_parse_result r = doc.load_string(pugi::as_utf8(text).c_str());
    if (!r) {
      CDuiString what;
      what.Format(L"malformed XML at offset %d: %ls", int(r.offset), pugi::as_wide(r.description()).c_str());
      Fail(what);
      return false;
    }
    return true;
  }

  void ApplyWindow(const pugi::xml_node& node, CPaintManagerUI* pm) {
    for (const pugi::xml_attribute& a : node.attributes()) {
      const std::wstring n = W(a.name()), v = W(a.value());
      const LPCTSTR name = n.c_str(), value = v.c_str();
      if (Same(name, L"size")) {
        const SIZE sz = ParseSize(value);
        pm->SetInitSize(pm->ScaleValue(sz.cx), pm->ScaleValue(sz.cy));
      } else if (Same(name, L"sizebox")) {
        RECT rc = pm->ScaleRect(ParseRect(value));
        pm->SetSizeBox(rc);
      } else if (Same(name, L"caption")) {
        RECT rc = ParseRect(value);
        rc = RECT{pm->ScaleValue(rc.left), pm->ScaleValue(rc.top), rc.right < 0 ? rc.right : pm->ScaleValue(rc.right),
                  pm->ScaleValue(rc.bottom)};
        pm->SetCaptionRect(rc);
      } else if (Same(name, L"roundcorner")) {
        const SIZE sz = ParseSize(value);
        pm->SetRoundCorner(sz.cx, sz.cy);
      } else if (Same(name, L"mininfo")) {
        const SIZE sz = ParseSize(value);
        pm->SetMinInfo(pm->ScaleValue(sz.cx), pm->ScaleValue(sz.cy));
      } else if (Same(name, L"maxinfo")) {
        const SIZE sz = ParseSize(value);
        pm->SetMaxInfo(pm->ScaleValue(sz.cx), pm->ScaleValue(sz.cy));
      } else if (Same(name, L"showdirty")) {
        pm->SetShowUpdateRect(ParseBool(value));
      } else if (Same(name, L"opacity") || Same(name, L"alpha")) {
        pm->SetOpacity(BYTE(_wtoi(value)));
      } else if (Same(name, L"layered") || Same(name, L"bktrans")) {
        pm->SetLayered(ParseBool(value));
      } else if (Same(name, L"disabledfontcolor")) {
        pm->SetDefaultDisabledColor(Color(value));
      } else if (Same(name, L"defaultfontcolor")) {
        pm->SetDefaultFontColor(Color(value));
      } else if (Same(name, L"linkfontcolor")) {
        pm->SetDefaultLinkFontColor(Color(value));
      } else if (Same(name, L"linkhoverfontcolor")) {
        pm->SetDefaultLinkHoverFontColor(Color(value));
      } else if (Same(name, L"selectedcolor")) {
        pm->SetDefaultSelectedBkColor(Color(value));
      } else {
        pm->AddWindowCustomAttribute(name, value);
      }
    }
  }

  DWORD Color(LPCTSTR value) {
    bool ok = false;
    const DWORD c = ParseColor(value, &ok);
    if (!ok) Fail(CDuiString(L"bad colour \"") + value + L"\"");
    return c;
  }

  // Window-level resources; true when the node was one.
  bool Resource(const pugi::xml_node& node, CPaintManagerUI* pm) {
    const std::wstring tag = W(node.name());
    if (Same(tag.c_str(), L"Font")) {
      if (!pm) return true;
      const std::wstring id = W(node.attribute("id").value());
      const std::wstring face = W(node.attribute("name").value());
      const int size = node.attribute("size").as_int(12);
      const bool bold = ParseBool(W(node.attribute("bold").value()).c_str());
      const bool underline = ParseBool(W(node.attribute("underline").value()).c_str());
      const bool italic = ParseBool(W(node.attribute("italic").value()).c_str());
      if (ParseBool(W(node.attribute("default").value()).c_str()))
        pm->SetDefaultFont(face.c_str(), size, bold, underline, italic);
      if (!id.empty()) pm->AddFont(_wtoi(id.c_str()), face.c_str(), size, bold, underline, italic);
      else if (!ParseBool(W(node.attribute("default").value()).c_str())) Fail(L"<Font> without id");
      return true;
    }
    if (Same(tag.c_str(), L"Image")) {
      // Images load on first use; the element only names them.
      return true;
    }
    if (Same(tag.c_str(), L"Default")) {
      if (!pm) return true;
      const std::wstring name = W(node.attribute("name").value());
      const std::wstring value = W(node.attribute("value").value());
      const pugi::xml_attribute skin = node.attribute("skin");
      if (name.empty()) Fail(L"<Default> without name");
      else if (skin) pm->AddSkinAttributeList(skin.as_int(), name.c_str(), value.c_str());
      else pm->AddDefaultAttributeList(name.c_str(), value.c_str());
      return true;
    }
    return false;
  }

  CControlUI* Include(const pugi::xml_node& node, CPaintManagerUI* pm, CControlUI* parent,
                      std::vector<CControlUI*>& made) {
    const std::wstring src = W(node.attribute("source").value());
    if (src.empty()) {
      Fail(L"<Include> without source");
      return nullptr;
    }
    if (includeDepth >= kMaxIncludeDepth) {
      Fail(CDuiString(L"includes nest too deep at \"") + src.c_str() + L"\"");
      return nullptr;
    }
    const int count = std::max(node.attribute("count").as_int(1), 1);
    for (int i = 0; i < count; ++i) {
      Impl sub;
      sub.callback = callback;
      sub.includeDepth = includeDepth + 1;
      if (!sub.Load(src.c_str())) {
        for (auto& e : sub.errors) errors.push_back(e);
        return nullptr;
      }
      for (const pugi::xml_node& top : sub.doc.children()) {
        if (top.type() != pugi::node_element) continue;
        if (Same(W(top.name()).c_str(), L"Window")) {
          if (pm) sub.ApplyWindowResourcesOnly(top, pm);
          for (const pugi::xml_node& child : top.children())
            if (child.type() == pugi::node_element && !sub.Resource(child, pm))
              sub.Build(child, pm, parent, made);
        } else if (!sub.Resource(top, pm)) {
          sub.Build(top, pm, parent, made);
        }
      }
      for (auto& e : sub.errors) errors.push_back(e);
    }
    return nullptr;
  }

  void ApplyWindowResourcesOnly(const pugi::xml_node&, CPaintManagerUI*) {}

  // Builds `node` (and its subtree); appends the new control to `made`.
  void Build(const pugi::xml_node& node, CPaintManagerUI* pm, CControlUI* parent, std::vector<CControlUI*>& made) {
    const std::wstring tag = W(node.name());
    if (Same(tag.c_str(), L"Include")) {
      Include(node, pm, parent, made);
      return;
    }
    if (Same(tag.c_str(), L"Window")) {
      Fail(L"<Window> inside a control; skipped");
      return;
    }
    CControlUI* c = CreateStandardControl(tag.c_str());
    if (!c && callback) c = callback->CreateControl(tag.c_str());
    if (!c) {
      Fail(CDuiString(L"unknown control class \"") + tag.c_str() + L"\"; skipped");
      return;
    }
    if (auto* child = static_cast<CChildLayoutUI*>(c->GetInterface(L"ChildLayout"))) child->SetBuilderCallback(callback);
    // The manager is set while attributes apply (DPI scaling), but the
    // control is initialised only once the whole tree is attached.
    c->SetManager(pm, parent, false);
    if (pm) {
      if (LPCTSTR def = pm->GetDefaultAttributeList(tag.c_str())) c->ApplyAttributeList(def);
    }
    for (const pugi::xml_attribute& a : node.attributes()) c->SetAttribute(W(a.name()).c_str(), W(a.value()).c_str());

    std::vector<CControlUI*> children;
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (Resource(child, pm)) continue;
      Build(child, pm, c, children);
    }
    if (!children.empty()) {
      auto* container = static_cast<IContainerUI*>(c->GetInterface(L"IContainer"));
      if (!container) {
        Fail(CDuiString(L"\"") + tag.c_str() + L"\" cannot hold children; they are dropped");
        for (CControlUI* x : children) delete x;
      } else {
        c->SetManager(nullptr, parent, false);
        for (CControlUI* x : children) container->Add(x);
        c->SetManager(pm, parent, false);
        for (CControlUI* x : children) x->SetManager(pm, c, false);
      }
    }
    made.push_back(c);
  }

  CControlUI* Run(IDialogBuilderCallback* cb, CPaintManagerUI* pm, CControlUI* parent) {
    callback = cb;
    std::vector<CControlUI*> made;
    for (const pugi::xml_node& top : doc.children()) {
      if (top.type() != pugi::node_element) continue;
      if (Same(W(top.name()).c_str(), L"Window")) {
        if (pm) ApplyWindow(top, pm);
        for (const pugi::xml_node& child : top.children()) {
          if (child.type() != pugi::node_element) continue;
          if (Resource(child, pm)) continue;
          Build(child, pm, parent, made);
        }
      } else if (!Resource(top, pm)) {
        Build(top, pm, parent, made);
      }
    }
    if (made.empty()) {
      if (errors.empty()) Fail(L"no control in the skin");
      return nullptr;
    }
    for (size_t i = 1; i < made.size(); ++i) {
      Fail(L"more than one top control; the extra ones are dropped");
      delete made[i];
    }
    return made.front();
  }
};

CDialogBuilder::CDialogBuilder() : d(std::make_unique<Impl>()) {}
CDialogBuilder::~CDialogBuilder() = default;

CControlUI* CDialogBuilder::Create(LPCTSTR xml, LPCTSTR, IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
  if (!d->Load(xml)) return nullptr;
  return d->Run(callback, manager, parent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent) {
  d->errors.clear();
  if (!d->doc.first_child()) {
    d->Fail(L"nothing loaded");
    return nullptr;
  }
  return d->Run(callback, manager, parent);
}

CMarkup* CDialogBuilder::GetMarkup() { return &d->markup; }
const std::vector<CDuiString>& CDialogBuilder::GetErrors() const { return d->errors; }

void CDialogBuilder::GetLastErrorMessage(LPTSTR message, SIZE_T max) const {
  if (!message || max == 0) return;
  const CDuiString last = d->errors.empty() ? CDuiString() : d->errors.back();
  wcsncpy(message, last, max - 1);
  message[max - 1] = 0;
}
void CDialogBuilder::GetLastErrorLocation(LPTSTR source, SIZE_T max) const {
  if (!source || max == 0) return;
  wcsncpy(source, d->source, max - 1);
  source[max - 1] = 0;
}

CControlUI* CDialogBuilder::CreateStandardControl(LPCTSTR className) {
  struct Entry {
    LPCTSTR name;
    CControlUI* (*make)();
  };
  static const Entry kClasses[] = {
      {L"Control", [] { return new CControlUI; }},
      {L"Container", [] { return static_cast<CControlUI*>(new CContainerUI); }},
      {L"VerticalLayout", [] { return static_cast<CControlUI*>(new CVerticalLayoutUI); }},
      {L"HorizontalLayout", [] { return static_cast<CControlUI*>(new CHorizontalLayoutUI); }},
      {L"TabLayout", [] { return static_cast<CControlUI*>(new CTabLayoutUI); }},
      {L"ChildLayout", [] { return static_cast<CControlUI*>(new CChildLayoutUI); }},
      {L"ScrollBar", [] { return static_cast<CControlUI*>(new CScrollBarUI); }},
      {L"Label", [] { return static_cast<CControlUI*>(new CLabelUI); }},
      {L"Text", [] { return static_cast<CControlUI*>(new CTextUI); }},
      {L"Button", [] { return static_cast<CControlUI*>(new CButtonUI); }},
      {L"ButtonEx", [] { return static_cast<CControlUI*>(new CButtonExUI); }},
      {L"Option", [] { return static_cast<CControlUI*>(new COptionUI); }},
      {L"CheckBox", [] { return static_cast<CControlUI*>(new CCheckBoxUI); }},
      {L"Edit", [] { return static_cast<CControlUI*>(new CEditUI); }},
      {L"EditCtrl", [] { return static_cast<CControlUI*>(new CEditCtrlUI); }},
      {L"List", [] { return static_cast<CControlUI*>(new CListUI); }},
      {L"ListEx", [] { return static_cast<CControlUI*>(new CListExUI); }},
      {L"ListHeader", [] { return static_cast<CControlUI*>(new CListHeaderUI); }},
      {L"ListHeaderItem", [] { return static_cast<CControlUI*>(new CListHeaderItemUI); }},
      {L"ListElement", [] { return static_cast<CControlUI*>(new CListLabelElementUI); }},
      {L"ListLabelElement", [] { return static_cast<CControlUI*>(new CListLabelElementUI); }},
      {L"ListTextElement", [] { return static_cast<CControlUI*>(new CListTextElementUI); }},
      {L"ListTextExtElement", [] { return static_cast<CControlUI*>(new CListTextExtElementUI); }},
      {L"ListContainerElement", [] { return static_cast<CControlUI*>(new CListContainerElementUI); }},
      {L"Combo", [] { return static_cast<CControlUI*>(new CComboUI); }},
      {L"RichEdit", [] { return static_cast<CControlUI*>(new CRichEditUI); }},
      {L"DateTime", [] { return static_cast<CControlUI*>(new CDateTimeUI); }},
      {L"HotKey", [] { return static_cast<CControlUI*>(new CHotKeyUI); }},
      {L"Calendar", [] { return static_cast<CControlUI*>(new CCalendarUI); }},
  };
  for (const Entry& e : kClasses)
    if (Same(className, e.name)) return e.make();
  return nullptr;
}

}  // namespace DuiLib
