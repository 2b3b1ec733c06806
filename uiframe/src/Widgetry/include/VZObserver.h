// Small self-drawing parts of a window (status buttons, check boxes, text runs) kept in a group: on paint every
// part draws into the window's memory DC; a left click is offered to the parts in turn until one takes it.
// The group does not own its parts. UI thread only.
#pragma once

#include <list>
#include <vector>

#include "LightCanvas.h"
#include "gfx/afxgdi.h"
#include "mfc/atltypes.h"
#include "mfc/cstring.h"

class VZObserver1 {
 public:
  virtual ~VZObserver1() = default;
  virtual void OnDraw(CMemDC& dc) = 0;
  virtual void Show(bool shown) { m_bShown = shown; }
  virtual void SetEnable(bool enabled) { m_bEnabled = enabled; }
  // True when the part took the click.
  virtual bool OnLButtonDown(CPoint) { return false; }

  bool IsShown() const { return m_bShown; }
  bool IsEnabled() const { return m_bEnabled; }

 protected:
  VZObserver1() = default;
  VZObserver1(const VZObserver1&) = default;
  VZObserver1& operator=(const VZObserver1&) = default;

  bool m_bShown = true;
  bool m_bEnabled = true;
};

class VZGroup1 {
 public:
  VZGroup1() = default;
  VZGroup1(const VZGroup1&) = default;
  VZGroup1& operator=(const VZGroup1&) = default;
  VZGroup1(VZGroup1&& other) noexcept : m_parts(std::move(other.m_parts)) { other.m_parts.clear(); }
  VZGroup1& operator=(VZGroup1&& other) noexcept {
    m_parts.clear();
    m_parts.swap(other.m_parts);
    return *this;
  }

  void RegisterGroup(VZObserver1* part) { m_parts.push_back(part); }
  void UnRegisterGroup(VZObserver1* part) { m_parts.remove(part); }
  void NotifyDraw(CMemDC& dc);
  bool OnLbuttonDown(CPoint point);
  size_t Size() const { return m_parts.size(); }

 private:
  std::list<VZObserver1*> m_parts;
};

// One line made of text pieces, each in its own font and colour.
class VZRichText : public VZObserver1 {
 public:
  VZRichText() = default;
  VZRichText(const VZRichText&) = default;
  VZRichText& operator=(const VZRichText&) = default;
  ~VZRichText() override = default;

  void AddText(CString text, COLORREF colour, CFont* font) { m_pieces.push_back({font, colour, text}); }
  void SetPos(int left, int top, int right, int bottom) { m_rcPos = {left, top, right, bottom}; }
  void SetPos(const CRect& rc) { m_rcPos = rc; }
  void OnDraw(CMemDC& dc) override;

 private:
  struct Piece {
    CFont* font;
    COLORREF colour;
    CString text;
  };
  RECT m_rcPos{0, 0, 0, 0};
  std::vector<Piece> m_pieces;
};
