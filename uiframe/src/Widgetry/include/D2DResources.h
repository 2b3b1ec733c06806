// The drawing kit of one chart window: every chart primitive goes through
// it. One brush recoloured per call, the default text format, three fixed
// dash styles, and PNG bitmaps cached by path. A null target argument means
// the window's own target.
// Thread: the chart window's UI thread; not re-entrant (shared brush/format).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/d2d.h"

class D2DResources {
 public:
  explicit D2DResources(int dpiPercent);
  ~D2DResources();
  D2DResources(const D2DResources&) = delete;
  D2DResources& operator=(const D2DResources&) = delete;

  // Set-up and frame.
  void Create(CRenderTarget* windowTarget);
  void ResetTextFormat();
  bool SetDefaultFontSize(float size);
  void Resize(float width, float height);
  void BeginDraw(CRenderTarget* target);
  HRESULT EndDraw(CRenderTarget* target);
  HWND GetHwnd() const;
  void PreloadBitmap(const std::string& path);
  bool CheckPendingBitmaps();

  // Lines and shapes.
  void DrawLine(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width);
  void DrawDashedLine(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width);
  void DrawLongDashLine(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width);
  void DrawDottedLine(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width);
  void DrawStyledLine(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width,
                      int lineType);
  void DrawPoint(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F point);
  // style -1: dotted outline.
  void DrawRect(CRenderTarget* t, D2D1_COLOR_F color, const D2D1_RECT_F& rect, bool fill, float width = 1.f,
                int style = 0);
  void DrawBorderedRect(CRenderTarget* t, D2D1_COLOR_F border, D2D1_COLOR_F fill, const D2D1_RECT_F& rect,
                        float borderWidth);
  void DrawRoundedRect(CRenderTarget* t, D2D1_COLOR_F color, const D2D1_RECT_F& rect, float rx, float ry, bool fill,
                       float width = 1.f);
  void DrawEllipse(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F centre, float radius, bool fill,
                   float width = 1.f, int lineType = 0);
  void DrawEllipseXY(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F centre, float rx, float ry, bool fill,
                     float width = 1.f, int lineType = 0);
  // sweep: 0 counter-clockwise, 1 clockwise.
  void DrawArc(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F start, D2D1_POINT_2F end, float radius,
               unsigned char sweep, float width, int lineType);
  void DrawPolygon(CRenderTarget* t, D2D1_COLOR_F color, const D2D1_POINT_2F* points, int count, bool fill,
                   float width = 1.f, bool dashed = false);
  void FillTriangle(CRenderTarget* t, D2D1_COLOR_F color, const D2D1_POINT_2F points[3], float opacity);
  void DrawPolyline(CRenderTarget* t, D2D1_COLOR_F color, const std::vector<D2D1_POINT_2F>& points, float width);

  // The names the overlays use for two of the above.
  void DrawSegment(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width) {
    DrawLine(t, color, from, to, width);
  }
  void DrawRoundRect(CRenderTarget* t, D2D1_COLOR_F color, const D2D1_RECT_F& rect, float rx, float ry, bool fill,
                     float width = 1.f) {
    DrawRoundedRect(t, color, rect, rx, ry, fill, width);
  }

  // Texts: alignment 0 left, 1 centre, 2 right; always centred vertically.
  void DrawTextInRect(CRenderTarget* t, D2D1_COLOR_F color, const std::wstring& text, const D2D1_RECT_F& rect,
                      int align = 0, float size = 0, const std::wstring& family = L"");
  void DrawTextEllipsis(CRenderTarget* t, D2D1_COLOR_F color, const std::wstring& text, const D2D1_RECT_F& rect,
                        int align = 0, float size = 0, const std::wstring& family = L"");
  void DrawText(CRenderTarget* t, D2D1_COLOR_F color, const std::wstring& text, const D2D1_RECT_F& rect,
                int align = 0, float size = 0);
  D2D1_SIZE_F MeasureTextLayout(CRenderTarget* t, const std::wstring& text);
  D2D1_SIZE_F MeasureTextTight(CRenderTarget* t, const std::wstring& text);
  D2D1_SIZE_F MeasureText(CRenderTarget* t, const std::wstring& text, float size = 0);

  // Bitmaps by path (code page 936, relative to the working folder).
  void DrawBitmap(CRenderTarget* t, const std::string& path, const D2D1_RECT_F& dest, int frame = 0,
                  int frameCount = 1);
  void DrawBitmapAt(CRenderTarget* t, const std::string& path, float x, float y, float width, float height,
                    float opacity = 1.f, const D2D1_RECT_F* source = nullptr);
  void DrawBitmapInRect(CRenderTarget* t, const std::string& path, const D2D1_RECT_F& rect, float opacity = 1.f,
                        const D2D1_RECT_F* source = nullptr);
  void DrawBitmapCentered(CRenderTarget* t, const std::string& path, D2D1_POINT_2F centre, int frame = 0,
                          int frameCount = 1);

  int GetDpiPercent() const { return m_dpiPercent; }
  float GetDefaultFontSize() const { return m_defaultSize; }
  const std::wstring& GetDefaultFace() const { return m_defaultFace; }
  size_t PendingCount() const { return m_pending.size(); }
  CRenderTarget* GetWindowTarget() const { return m_target; }

 private:
  CRenderTarget* Target(CRenderTarget* t) const { return t ? t : m_target; }
  CD2DSolidColorBrush* Brush(CRenderTarget* t, D2D1_COLOR_F color, float opacity = 1.f);
  void MakeDefaultFormat();
  void Stroke(CRenderTarget* t, D2D1_COLOR_F color, D2D1_POINT_2F from, D2D1_POINT_2F to, float width,
              const CD2DStrokeStyle* style);
  void DrawTextWith(CRenderTarget* t, D2D1_COLOR_F color, const std::wstring& text, const D2D1_RECT_F& rect,
                    int align, float size, const std::wstring& family, bool ellipsis);
  CD2DBitmap* Bitmap(const std::string& path);
  std::wstring NumberFace() const;
  bool YaHei() const { return m_skinFont == 1; }

  CRenderTarget* m_target = nullptr;
  int m_dpiPercent;
  int m_skinFont = 0;
  std::wstring m_defaultFace;
  float m_defaultSize;
  std::unique_ptr<CD2DSolidColorBrush> m_brush;
  std::shared_ptr<CD2DTextFormat> m_defaultFormat;
  std::unique_ptr<CD2DStrokeStyle> m_dashed, m_longDashed, m_dotted;
  std::unique_ptr<CD2DStrokeStyle> m_lineTypes[5];  // kept: made once, device-independent
  std::unordered_map<std::string, std::unique_ptr<CD2DBitmap>> m_bitmaps;
  std::list<CD2DBitmap*> m_pending;
};
