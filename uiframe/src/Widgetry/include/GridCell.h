// The cells of the grid control: the abstract cell with its state word and drawing entry points, the
// stored cell, the default cell, and the two address types. UI thread only, like the grid that owns them.
#pragma once

#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"
#include "mfc/atltypes.h"
#include "mfc/cstring.h"
#include "mfc/object.h"

class CTGridCtrl;
class TGridElement;

// Cell state bits (the grid sets them; a cell only reads them when drawing).
enum : DWORD {
  TGVIS_FOCUSED = 0x0001,
  TGVIS_SELECTED = 0x0002,
  TGVIS_FIXED = 0x0010,
  TGVIS_FIXEDROW = 0x0020,
  TGVIS_FIXEDCOL = 0x0040,
  TGVIS_MODIFIED = 0x0080,
  TGVIS_HOVER = 0x0100,
  TGVIS_HEADSELECTED = 0x0200,
  TGVIS_CHECKED = 0x0400,
};

// Special-state bits: extra drawing chosen per cell.
enum : int {
  SPE_HIGHLIGHT = 0x0001,
  SPE_CELLBMP = 0x0004,
  SPE_VALUEUNIT = 0x0008,
  SPE_LEFTBITMAP = 0x0010,
  SPE_BORDER = 0x0020,
  SPE_CUSTOMDRAW = 0x0040,
  SPE_IMAGE_AFTER_TEXT = 0x0080,
  SPE_IMAGES_LEFT = 0x0100,
  SPE_IMAGE_RIGHT = 0x0200,
  SPE_IMAGE_RIGHT_BUTTON = 0x0400,
  SPE_SPRITE_WITH_TEXT = 0x1000,
  SPE_SPRITE_IMAGE2 = 0x2000,
  SPE_SPRITE_IMAGE1 = 0x4000,
};

// Unset markers resolved from the grid's default cells.
inline constexpr COLORREF kGridClrUnset = 0xFF000000;
inline constexpr DWORD kGridFormatUnset = 0xFFFFFFFF;

class CTCellID {
 public:
  int row = -1, col = -1;

  CTCellID() = default;
  CTCellID(int r, int c) : row(r), col(c) {}
  BOOL IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CTCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CTCellID& o) const { return !(*this == o); }
};

class CCellRange {
 public:
  CCellRange() = default;
  CCellRange(int minRow, int minCol, int maxRow, int maxCol) { Set(minRow, minCol, maxRow, maxCol); }
  void Set(int minRow, int minCol, int maxRow, int maxCol) {
    m_nMinRow = minRow, m_nMinCol = minCol, m_nMaxRow = maxRow, m_nMaxCol = maxCol;
  }
  int GetMinRow() const { return m_nMinRow; }
  void SetMinRow(int v) { m_nMinRow = v; }
  int GetMinCol() const { return m_nMinCol; }
  void SetMinCol(int v) { m_nMinCol = v; }
  int GetMaxRow() const { return m_nMaxRow; }
  void SetMaxRow(int v) { m_nMaxRow = v; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMaxCol(int v) { m_nMaxCol = v; }
  BOOL IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMaxRow >= m_nMinRow &&
           m_nMaxCol >= m_nMinCol;
  }
  BOOL InRange(int row, int col) const {
    return m_nMinRow <= row && row <= m_nMaxRow && m_nMinCol <= col && col <= m_nMaxCol;
  }
  BOOL InRange(const CTCellID& c) const { return InRange(c.row, c.col); }
  CTCellID GetTopLeft() const { return {m_nMinRow, m_nMinCol}; }
  int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
  int Count() const { return GetRowSpan() * GetColSpan(); }
  CCellRange Intersect(const CCellRange& o) const;
  bool operator==(const CCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow && m_nMaxCol == o.m_nMaxCol;
  }
  bool operator!=(const CCellRange& o) const { return !(*this == o); }

 private:
  int m_nMinRow = -1, m_nMinCol = -1, m_nMaxRow = -1, m_nMaxCol = -1;
};

class CTGridCellBase : public CObject {
  DECLARE_DYNAMIC(CTGridCellBase)

 public:
  CTGridCellBase() = default;
  ~CTGridCellBase() override = default;

  virtual void SetText(const wchar_t* text) = 0;
  virtual void SetState(DWORD state) { m_nState = state; }
  virtual void SetFormat(DWORD format) = 0;
  virtual void SetTextClr(COLORREF c) = 0;
  virtual void SetBackClr(COLORREF c) = 0;
  virtual void SetBorderClr(COLORREF c) = 0;
  virtual void SetFontN(CFont* font) = 0;
  virtual void SetMargin(CRect margin) = 0;
  virtual void SetGrid(CTGridCtrl* grid) = 0;
  virtual void SetSpeState(int s) = 0;
  virtual void SetSpeIndex(int i) = 0;
  virtual void SetBitmap(CBitmap* bmp) = 0;
  virtual void SetGapLeft(int gap) = 0;
  virtual void SetGapRight(int gap) = 0;
  virtual void SetGridElement(TGridElement* e) = 0;
  virtual void SetImageHaveMouseStatus(int s) = 0;
  virtual void SetImage(Gdiplus::Image* i) = 0;
  virtual void SetImageHover(Gdiplus::Image* i) = 0;
  virtual void SetImageSelected(Gdiplus::Image* i) = 0;
  virtual void SetImage2(Gdiplus::Image* i) = 0;
  virtual void SetImageHover2(Gdiplus::Image* i) = 0;
  virtual void SetImageSelected2(Gdiplus::Image* i) = 0;
  virtual void SetImage3(Gdiplus::Image* i) = 0;
  virtual void SetImageHover3(Gdiplus::Image* i) = 0;
  virtual void SetImageSelected3(Gdiplus::Image* i) = 0;
  virtual void SetGapImage(int gap) = 0;
  virtual void SetImageToolTip(CString tip) = 0;
  virtual void SetImageToolTip2(CString tip) = 0;
  virtual void SetImageToolTip3(CString tip) = 0;
  virtual void SetToolTip(CString tip) = 0;

  virtual int GetSpeState() const = 0;
  virtual int GetSpeIndex() const = 0;
  virtual CString GetText() const = 0;
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual COLORREF GetBorderClr() const = 0;
  virtual CFont* GetFontN() const = 0;
  virtual CTGridCtrl* GetGrid() const = 0;
  virtual CRect GetMargin() const = 0;
  virtual CBitmap* GetBitmap() const = 0;
  virtual int GetImageHaveMouseStatus() const = 0;
  virtual int GetImageHaveMouseStatus2() const = 0;
  virtual int GetImageHaveMouseStatus3() const = 0;
  virtual CString GetImageToolTip() const = 0;
  virtual CString GetImageToolTip2() const = 0;
  virtual CString GetImageToolTip3() const = 0;
  virtual CString GetToolTip() const = 0;
  virtual Gdiplus::Image* GetImage() const = 0;
  virtual Gdiplus::Image* GetImageHover() const = 0;
  virtual Gdiplus::Image* GetImageSelected() const = 0;
  virtual Gdiplus::Image* GetImage2() const = 0;
  virtual Gdiplus::Image* GetImageHover2() const = 0;
  virtual Gdiplus::Image* GetImageSelected2() const = 0;
  virtual Gdiplus::Image* GetImage3() const = 0;
  virtual Gdiplus::Image* GetImageHover3() const = 0;
  virtual Gdiplus::Image* GetImageSelected3() const = 0;
  virtual int GetGapImage() const = 0;
  virtual int GetAxisYLeftWidth() const = 0;
  virtual int GetAxisYRightWidth() const = 0;
  virtual TGridElement* GetGridElement() const = 0;

  virtual CTGridCellBase* GetDefaultCell() const;
  virtual BOOL IsFixed() const { return (m_nState & TGVIS_FIXED) != 0; }
  virtual BOOL IsFixedCol() const { return (m_nState & TGVIS_FIXEDCOL) != 0; }
  virtual BOOL IsFixedRow() const { return (m_nState & TGVIS_FIXEDROW) != 0; }
  virtual CTGridCellBase& operator=(const CTGridCellBase& other);
  virtual void Reset() { m_nState = 0; }
  virtual BOOL Draw(CDC* pDC, int row, int col, CRect rect, BOOL bEraseBkgnd);
  virtual BOOL GetTextRect(LPRECT) { return TRUE; }
  virtual CSize GetTextExtent(const wchar_t* text, CDC* pDC);
  virtual CSize GetCellExtent(CDC* pDC);
  virtual bool OnClickDown(CPoint, CRect, int) { return false; }
  virtual void OnMouseEnter() {}
  virtual bool OnMouseOver(CPoint, CRect, int, int) { return false; }
  virtual void OnMouseLeave() {}
  virtual void OnClick(CPoint) {}
  virtual void OnRClick(CPoint) {}
  virtual void OnDblClick(CPoint) {}
  virtual BOOL OnSetCursor();

  DWORD GetState() const { return m_nState; }
  int GetSpeIndexCheckbox() const { return GetSpeIndex() & 0x000F; }
  int GetSpeIndexCellBmp() const { return GetSpeIndex() & 0x00F0; }
  int GetSpeIndexVUnit() const { return GetSpeIndex() & 0x0F00; }
  LRESULT SendMessageToParent(int row, int col, int code);
  void DrawCellText(CDC* pDC, CRect& rect, int row, int col);
  BOOL DrawSelectedExtendMode(CDC* pDC, int row, int col, CRect rect, BOOL bEraseBkgnd);
  CRect GetPNGImage2Rect(const CRect& cellRect) const;

  // Value-unit suffixes 1 to 5.
  static wchar_t m_strLastSign[5][10];

 protected:
  CTGridCellBase(const CTGridCellBase&) = delete;

 private:
  void DrawCellBmp(CDC* pDC, CRect box);
  void DrawValueUnit(CDC* pDC, CRect& rect);
  void SpecialDrawName(CDC* pDC, CRect rect);
  bool GetStrBehind(CString& out) const;
  void DrawImages(CDC* pDC, const CRect& cellRect);

  DWORD m_nState = 0;
};

class CTGridCell : public CTGridCellBase {
  DECLARE_DYNCREATE(CTGridCell)

 public:
  CTGridCell();
  ~CTGridCell() override = default;
  CTGridCell& operator=(const CTGridCell& other) {
    CTGridCellBase::operator=(other);
    return *this;
  }
  using CTGridCellBase::operator=;

  void SetText(const wchar_t* text) override { m_strText = text ? text : L""; }
  void SetFormat(DWORD f) override { m_nFormat = f; }
  void SetTextClr(COLORREF c) override { m_crFgClr = c; }
  void SetBackClr(COLORREF c) override { m_crBkClr = c; }
  void SetBorderClr(COLORREF c) override { m_crBorderClr = c; }
  void SetFontN(CFont* f) override { m_pFont = f; }
  void SetMargin(CRect m) override { m_rcMargin = m; }
  void SetGrid(CTGridCtrl* g) override { m_pGrid = g; }
  void SetSpeState(int s) override { m_nSpeState = s; }
  void SetSpeIndex(int i) override { m_nSpeIndex = i; }
  void SetBitmap(CBitmap* b) override { m_pBitmap = b; }
  void SetGapLeft(int g) override { m_nGapLeft = g; }
  void SetGapRight(int g) override { m_nGapRight = g; }
  void SetGridElement(TGridElement* e) override { m_pElement = e; }
  void SetImageHaveMouseStatus(int s) override { m_nMouseStatus[0] = s; }
  void SetImage(Gdiplus::Image* i) override { m_pImages[0] = i; }
  void SetImageHover(Gdiplus::Image* i) override { m_pImages[1] = i; }
  void SetImageSelected(Gdiplus::Image* i) override { m_pImages[2] = i; }
  void SetImage2(Gdiplus::Image* i) override { m_pImages[3] = i; }
  void SetImageHover2(Gdiplus::Image* i) override { m_pImages[4] = i; }
  void SetImageSelected2(Gdiplus::Image* i) override { m_pImages[5] = i; }
  void SetImage3(Gdiplus::Image* i) override { m_pImages[6] = i; }
  void SetImageHover3(Gdiplus::Image* i) override { m_pImages[7] = i; }
  void SetImageSelected3(Gdiplus::Image* i) override { m_pImages[8] = i; }
  void SetGapImage(int g) override { m_nGapImage = g; }
  void SetImageToolTip(CString t) override { m_strImageTip[0] = t; }
  void SetImageToolTip2(CString t) override { m_strImageTip[1] = t; }
  void SetImageToolTip3(CString t) override { m_strImageTip[2] = t; }
  void SetToolTip(CString t) override { m_strTip = t; }

  int GetSpeState() const override { return m_nSpeState; }
  int GetSpeIndex() const override { return m_nSpeIndex; }
  CString GetText() const override { return m_strText; }
  DWORD GetFormat() const override { return m_nFormat; }
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  COLORREF GetBorderClr() const override { return m_crBorderClr; }
  CFont* GetFontN() const override { return m_pFont; }
  CTGridCtrl* GetGrid() const override { return m_pGrid; }
  CRect GetMargin() const override { return m_rcMargin; }
  CBitmap* GetBitmap() const override { return m_pBitmap; }
  int GetImageHaveMouseStatus() const override { return m_nMouseStatus[0]; }
  int GetImageHaveMouseStatus2() const override { return m_nMouseStatus[1]; }
  int GetImageHaveMouseStatus3() const override { return m_nMouseStatus[2]; }
  CString GetImageToolTip() const override { return m_strImageTip[0]; }
  CString GetImageToolTip2() const override { return m_strImageTip[1]; }
  CString GetImageToolTip3() const override { return m_strImageTip[2]; }
  CString GetToolTip() const override { return m_strTip; }
  Gdiplus::Image* GetImage() const override { return m_pImages[0]; }
  Gdiplus::Image* GetImageHover() const override { return m_pImages[1]; }
  Gdiplus::Image* GetImageSelected() const override { return m_pImages[2]; }
  Gdiplus::Image* GetImage2() const override { return m_pImages[3]; }
  Gdiplus::Image* GetImageHover2() const override { return m_pImages[4]; }
  Gdiplus::Image* GetImageSelected2() const override { return m_pImages[5]; }
  Gdiplus::Image* GetImage3() const override { return m_pImages[6]; }
  Gdiplus::Image* GetImageHover3() const override { return m_pImages[7]; }
  Gdiplus::Image* GetImageSelected3() const override { return m_pImages[8]; }
  int GetGapImage() const override { return m_nGapImage; }
  int GetAxisYLeftWidth() const override { return m_nGapLeft; }
  int GetAxisYRightWidth() const override { return m_nGapRight; }
  TGridElement* GetGridElement() const override { return m_pElement; }
  void Reset() override;

  virtual void SetImageHaveMouseStatus2(int s) { m_nMouseStatus[1] = s; }
  virtual void SetImageHaveMouseStatus3(int s) { m_nMouseStatus[2] = s; }

 private:
  CString m_strText;
  DWORD m_nFormat = kGridFormatUnset;
  COLORREF m_crFgClr = kGridClrUnset;
  COLORREF m_crBkClr = kGridClrUnset;
  COLORREF m_crBorderClr = kGridClrUnset;
  CFont* m_pFont = nullptr;
  CRect m_rcMargin{1, 1, 1, 1};
  CBitmap* m_pBitmap = nullptr;
  int m_nMouseStatus[3] = {0, 0, 0};
  CString m_strImageTip[3];
  CString m_strTip;
  Gdiplus::Image* m_pImages[9] = {};
  int m_nGapImage = 5;
  int m_nSpeState = -1;
  int m_nSpeIndex = -1;
  int m_nGapLeft = 0;
  int m_nGapRight = 0;
  TGridElement* m_pElement = nullptr;
  CTGridCtrl* m_pGrid = nullptr;
};

class CGridDefaultCell : public CTGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)

 public:
  CGridDefaultCell();
  CGridDefaultCell& operator=(const CGridDefaultCell& other);
  using CTGridCell::operator=;

  virtual int GetWidth() const { return m_nWidth; }
  virtual int GetHeight() const { return m_nHeight; }
  virtual void SetWidth(int w) { m_nWidth = w; }
  virtual void SetHeight(int h) { m_nHeight = h; }
  virtual DWORD GetState() const { return CTGridCellBase::GetState() | 0x0008; }

 private:
  int m_nWidth = 30;
  int m_nHeight = 0;
};

// The interface of an in-cell element; the cell keeps a pointer and does not own it.
class TGridElement {
 public:
  virtual ~TGridElement() = default;
  virtual void DrawItem(CTGridCellBase* cell, CDC* pDC, CRect rect, bool selected, int row, int col) = 0;
  virtual void OnLButtonDown(int row, CRect rect, CPoint pt) = 0;
  virtual void OnMouseMove(int row, CRect rect, CPoint pt) = 0;
};
