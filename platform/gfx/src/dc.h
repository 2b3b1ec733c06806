// The device context object: what it draws on, the state the original
// platform keeps per DC, and the one QPainter that carries it out.
#pragma once

#include <QtGui/QPainter>

#include <optional>
#include <vector>

#include "color.h"
#include "objects.h"

namespace pf::gfx {

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs only
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  QPoint viewportOrg;
  QPoint windowOrg;
  QPoint position;                 // MoveToEx, logical
  std::optional<QRegion> appClip;  // device coordinates; none = no clip set
};

// Thread affinity: one thread at a time uses a DC (the UI thread for window
// surfaces). The painter is begun on first drawing and kept until the target
// changes or another DC starts painting the same image.
class DcObject final : public Object {
 public:
  DcObject(bool memory, QImage* surface);
  ~DcObject() override;

  bool memory;
  QImage* surface;                       // window surface or caller's image; null for memory DCs
  std::optional<QRegion> systemClip;     // the window layer's update region
  DcState s;
  std::vector<DcState> saved;

  // What the DC draws on: the surface, or the selected bitmap's image.
  QImage* Target();
  BitmapObject* SelectedBitmap();
  // The painter on the target with the DC's transform and clip applied; null
  // when there is nothing to draw on.
  QPainter* Painter();
  void EndPainting();
  // Origin, clip or target changed: the painter is brought up to date on its
  // next use.
  void Invalidate() { dirty_ = true; }

  // Logical -> device offset.
  QPoint Offset() const { return s.viewportOrg - s.windowOrg; }
  // System clip intersected with the app's clip, device coordinates; none
  // when neither is set.
  std::optional<QRegion> EffectiveClip() const;

  PenObject* Pen();
  BrushObject* Brush();
  FontObject* Font();
  COLORREF PenColor(const PenObject* pen) const;
  COLORREF BrushColor(const BrushObject* brush) const;

  // Makes the painter's font the DC's font; returns it (null without a font
  // or without a QGuiApplication).
  FontObject* UseFont(QPainter* p);
  // Composition for the ROP2 mode of pens and brushes; false when nothing is
  // to be drawn (R2_NOP).
  bool UseRop2(QPainter* p, COLORREF* color);
  void UseComposition(QPainter* p, QPainter::CompositionMode mode);

  // Swaps the object held in one state slot, keeping the reference counts.
  static void Hold(HGDIOBJ object);
  static void Release(HGDIOBJ object);

 private:
  void Apply();

  QPainter painter_;
  QImage* paintingOn_ = nullptr;
  bool dirty_ = true;
  FontObject* painterFont_ = nullptr;
  QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
};

// Ends whatever painter works on `image` (the image is about to go).
void EndPaintersOn(const QImage* image);

// Every state slot's object references of `state`.
void HoldState(const DcState& state);
void ReleaseState(const DcState& state);

}  // namespace pf::gfx
