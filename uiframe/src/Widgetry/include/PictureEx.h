// A static window showing a picture: any picture the drawing layer decodes, and animated GIF89a files played
// frame by frame on a worker thread with the standard frame delays and disposal methods. Frames are split
// out of the GIF block by block and each is decoded by the drawing layer. Sizes and frame counts are capped so
// a hostile file never makes us allocate without bound. Created and driven from the UI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "gfx/afxgdi.h"
#include "mfc/ctrls.h"
#include "win/globalmem.h"

namespace Gdiplus {
class Image;
}

class CPictureEx : public CStatic {
 public:
  // Largest picture (logical screen) accepted, in pixels, and the budget of decoded frame pixels.
  static constexpr long long kMaxPixels = 4096LL * 4096;
  static constexpr long long kMaxFramePixels = 64LL * 1024 * 1024;
  static constexpr size_t kMaxFrames = 2048;
  static constexpr UINT kNoDelay = 0xFFFFFFFFu;
  static constexpr UINT kFrameShownMessage = WM_USER + 0x6E1;

  enum GIFBlockTypes { BLOCK_UNKNOWN, BLOCK_APPEXT, BLOCK_COMMEXT, BLOCK_CONTROLEXT, BLOCK_PLAINTEXT, BLOCK_IMAGE,
                       BLOCK_TRAILER };

  struct GifFrame {
    std::shared_ptr<Gdiplus::Image> picture;
    SIZE frameSize{0, 0};
    SIZE frameOffset{0, 0};
    UINT delay = kNoDelay;  // hundredths of a second
    UINT disposal = 0;
  };

  CPictureEx();
  ~CPictureEx() override;

  BOOL Load(HGLOBAL block, DWORD size);
  BOOL Load(const wchar_t* name, const wchar_t* type);
  BOOL Load(const wchar_t* fileName);
  BOOL Draw();
  void Stop();
  void UnLoad();

  SIZE GetSize() const { return m_PictureSize; }
  int GetFrameCount() const { return IsAnimatedGIF() ? static_cast<int>(m_arrFrames.size()) : 0; }
  BOOL IsGIF() const { return m_bIsGIF; }
  BOOL IsAnimatedGIF() const { return m_bIsGIF && m_arrFrames.size() > 1; }
  BOOL IsPlaying() const { return m_bIsPlaying.load(); }
  int GetCurrentFrame() const { return m_nCurrFrame.load(); }
  const std::vector<GifFrame>& Frames() const { return m_arrFrames; }
  void SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return m_clrBackground; }
  void SetPaintRect(const RECT* rc);
  BOOL GetPaintRect(RECT* rc) const;
  BOOL SetThumbSize(SIZE box);
  // Reads the composed picture (for checks): the colour at (x, y) of the memory DC.
  COLORREF ComposedPixel(int x, int y);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PrepareDC(int width, int height);
  void ThreadAnimation();
  static void _ThreadAnimation(CPictureEx* self);
  GIFBlockTypes GetNextBlock() const;
  int GetNextBlockLen() const;
  int GetSubBlocksLen(UINT offset) const;
  BOOL SkipNextBlock();
  BOOL SkipNextGraphicBlock();
  // The next frame as a standalone GIF (header, screen, global table, its blocks, trailer); empty on failure.
  std::vector<BYTE> GetNextGraphicBlock(UINT* delay, SIZE* frameSize, SIZE* frameOffset, UINT* disposal);
  void ResetDataPointer() { m_nCurrOffset = m_nGlobalCTSize + 13; }

 private:
  void OnPaint();
  BOOL LoadStill(const BYTE* data, size_t size, bool sizeFromPicture);
  void Render(const Gdiplus::Image* picture, int x, int y, int w, int h);
  void FillArea(int x, int y, int w, int h, COLORREF colour);
  // Waits up to `ms` for the exit request; true when exit was asked.
  bool WaitExit(unsigned ms, bool forever);

  SIZE m_PictureSize{0, 0};
  COLORREF m_clrBackground = 0xFFFFFF;
  std::atomic<int> m_nCurrFrame{0};
  int m_nDataSize = 0;
  int m_nCurrOffset = 0;
  int m_nGlobalCTSize = 0;
  BOOL m_bIsGIF = FALSE;
  std::atomic<bool> m_bIsPlaying{false};
  bool m_bExitThread = false;  // under m_lock
  BOOL m_bIsInitialized = FALSE;
  HDC m_hMemDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  std::thread m_thread;
  std::mutex m_lock;  // the memory DC and the exit flag, shared with the animation thread
  std::condition_variable m_exitEvent;
  std::shared_ptr<Gdiplus::Image> m_pPicture;
  const BYTE* m_pRawData = nullptr;  // valid during Load only
  std::vector<GifFrame> m_arrFrames;
  RECT m_PaintRect{0, 0, 0, 0};
  int m_bThumbnail = 0;
  SIZE m_ThumbSize{0, 0};
};
