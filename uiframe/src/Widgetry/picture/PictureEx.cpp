#include "PictureEx.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Lumberly/Logger.h"
#include "gfx/gdi.h"
#include "gfx/gdiplus.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {
constexpr int kHeaderSize = 13;  // signature, version and logical screen descriptor

int U16(const BYTE* p) { return p[0] | (p[1] << 8); }

void LogOnce(const wchar_t* what) {
  static bool logged = false;
  if (logged) return;
  logged = true;
  if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"PictureEx"))
    logger->WriteLogLine(what, Lumberly::LOG_LEVEL_WARNING);
}
}  // namespace

CPictureEx::CPictureEx() = default;

CPictureEx::~CPictureEx() { UnLoad(); }

CPictureEx::GIFBlockTypes CPictureEx::GetNextBlock() const {
  if (m_nCurrOffset < 0 || m_nCurrOffset >= m_nDataSize) return BLOCK_UNKNOWN;
  switch (m_pRawData[m_nCurrOffset]) {
    case 0x21:
      if (m_nCurrOffset + 1 >= m_nDataSize) return BLOCK_UNKNOWN;
      switch (m_pRawData[m_nCurrOffset + 1]) {
        case 0xFF:
          return BLOCK_APPEXT;
        case 0xFE:
          return BLOCK_COMMEXT;
        case 0xF9:
          return BLOCK_CONTROLEXT;
        case 0x01:
          return BLOCK_PLAINTEXT;
        default:
          return BLOCK_UNKNOWN;
      }
    case 0x2C:
      return BLOCK_IMAGE;
    case 0x3B:
      return BLOCK_TRAILER;
    default:
      return BLOCK_UNKNOWN;
  }
}

int CPictureEx::GetSubBlocksLen(UINT offset) const {
  // Every length byte read is checked against the data: a chain that runs off the end has no length.
  long long at = offset, total = 0;
  while (true) {
    if (at >= m_nDataSize) return 0;
    const int len = m_pRawData[at];
    total += len + 1;
    at += len + 1;
    if (len == 0) break;
  }
  return static_cast<int>(total);
}

int CPictureEx::GetNextBlockLen() const {
  auto chain = [this](int headerLen) {
    const int sub = GetSubBlocksLen(static_cast<UINT>(m_nCurrOffset + headerLen));
    return sub <= 0 ? 0 : headerLen + sub;
  };
  switch (GetNextBlock()) {
    case BLOCK_UNKNOWN:
      return -1;
    case BLOCK_APPEXT:
      return chain(14);
    case BLOCK_COMMEXT:
      return chain(2);
    case BLOCK_CONTROLEXT:
      return 8;
    case BLOCK_PLAINTEXT:
      return chain(15);
    case BLOCK_IMAGE: {
      if (m_nCurrOffset + 9 >= m_nDataSize) return 0;
      const BYTE packed = m_pRawData[m_nCurrOffset + 9];
      const int local = (packed & 0x80) ? 3 * (1 << ((packed & 7) + 1)) : 0;
      return chain(11 + local);
    }
    case BLOCK_TRAILER:
      return 1;
  }
  return -1;
}

BOOL CPictureEx::SkipNextBlock() {
  const int len = GetNextBlockLen();
  if (len <= 0 || static_cast<long long>(m_nCurrOffset) + len > m_nDataSize) return FALSE;
  m_nCurrOffset += len;
  return TRUE;
}

BOOL CPictureEx::SkipNextGraphicBlock() {
  while (true) {
    const GIFBlockTypes type = GetNextBlock();
    if (type == BLOCK_UNKNOWN || type == BLOCK_TRAILER) return FALSE;
    if (type == BLOCK_APPEXT || type == BLOCK_COMMEXT) {
      if (!SkipNextBlock()) return FALSE;
      continue;
    }
    break;
  }
  if (GetNextBlock() == BLOCK_CONTROLEXT) {
    if (!SkipNextBlock()) return FALSE;
    while (true) {
      const GIFBlockTypes type = GetNextBlock();
      if (type == BLOCK_UNKNOWN || type == BLOCK_TRAILER || type == BLOCK_CONTROLEXT) return FALSE;
      if (type == BLOCK_APPEXT || type == BLOCK_COMMEXT) {
        if (!SkipNextBlock()) return FALSE;
        continue;
      }
      break;
    }
  }
  return SkipNextBlock();
}

std::vector<BYTE> CPictureEx::GetNextGraphicBlock(UINT* delay, SIZE* frameSize, SIZE* frameOffset, UINT* disposal) {
  *delay = kNoDelay;
  *disposal = 0;
  while (GetNextBlock() == BLOCK_APPEXT || GetNextBlock() == BLOCK_COMMEXT)
    if (!SkipNextBlock()) return {};
  const int start = m_nCurrOffset;
  GIFBlockTypes type = GetNextBlock();
  if (type == BLOCK_CONTROLEXT) {
    if (m_nCurrOffset + 8 > m_nDataSize) return {};
    *disposal = (m_pRawData[m_nCurrOffset + 3] >> 2) & 7;
    *delay = static_cast<UINT>(U16(m_pRawData + m_nCurrOffset + 4));
    if (!SkipNextBlock()) return {};
    // Extensions between the control block and its picture belong to the frame.
    while ((type = GetNextBlock()) == BLOCK_APPEXT || type == BLOCK_COMMEXT)
      if (!SkipNextBlock()) return {};
  }
  if (type != BLOCK_IMAGE && type != BLOCK_PLAINTEXT) return {};
  if (type == BLOCK_IMAGE) {
    if (m_nCurrOffset + 9 > m_nDataSize) return {};
    const BYTE* d = m_pRawData + m_nCurrOffset;
    *frameOffset = {U16(d + 1), U16(d + 3)};
    *frameSize = {U16(d + 5), U16(d + 7)};
  }
  if (!SkipNextBlock()) return {};
  const int frameLen = m_nCurrOffset - start;
  std::vector<BYTE> gif;
  gif.reserve(static_cast<size_t>(kHeaderSize + m_nGlobalCTSize + frameLen + 1));
  gif.insert(gif.end(), m_pRawData, m_pRawData + kHeaderSize + m_nGlobalCTSize);
  std::memcpy(gif.data() + 3, "89a", 3);  // the version is not examined; the decoder wants a known one
  gif.insert(gif.end(), m_pRawData + start, m_pRawData + m_nCurrOffset);
  gif.push_back(0x3B);
  return gif;
}

BOOL CPictureEx::Load(HGLOBAL block, DWORD size) {
  UnLoad();
  if (!block) return FALSE;
  auto* data = static_cast<const BYTE*>(::GlobalLock(block));
  if (!data) return FALSE;
  if (size > static_cast<DWORD>(::GlobalSize(block))) size = static_cast<DWORD>(::GlobalSize(block));
  if (size > 0x7FFFFFFF) size = 0x7FFFFFFF;
  m_pRawData = data;
  m_nDataSize = static_cast<int>(size);
  BOOL ok = FALSE;
  m_bIsGIF = size >= 3 && std::memcmp(data, "GIF", 3) == 0;
  if (!m_bIsGIF) {
    ok = LoadStill(data, size, true);
  } else if (size >= kHeaderSize) {
    m_PictureSize = {U16(data + 6), U16(data + 8)};
    const BYTE packed = data[10];
    if (packed & 0x80) {
      m_nGlobalCTSize = 3 * (1 << ((packed & 7) + 1));
      const int index = data[11];
      if (kHeaderSize + 3 * index + 2 < m_nDataSize)
        m_clrBackground = RGB(data[13 + 3 * index], data[14 + 3 * index], data[15 + 3 * index]);
    }
    const long long area = static_cast<long long>(m_PictureSize.cx) * m_PictureSize.cy;
    if (area <= 0 || area > kMaxPixels || kHeaderSize + m_nGlobalCTSize > m_nDataSize) {
      LogOnce(L"GIF refused: screen size or colour table out of bounds");
    } else {
      ResetDataPointer();
      size_t frames = 0;
      while (frames <= kMaxFrames && SkipNextGraphicBlock()) ++frames;
      if (frames == 1) {
        std::vector<BYTE> copy(data, data + size);
        std::memcpy(copy.data() + 3, "89a", 3);
        ok = LoadStill(copy.data(), copy.size(), false);
      } else if (frames > 1) {
        ResetDataPointer();
        long long budget = kMaxFramePixels;
        while (m_arrFrames.size() < kMaxFrames && budget >= area) {
          GifFrame frame;
          std::vector<BYTE> gif = GetNextGraphicBlock(&frame.delay, &frame.frameSize, &frame.frameOffset,
                                                      &frame.disposal);
          if (gif.empty()) break;
          frame.picture.reset(Gdiplus::Image::FromMemory(gif.data(), gif.size()));
          if (!frame.picture || frame.picture->GetLastStatus() != Gdiplus::Ok) continue;
          budget -= area;  // a frame decodes at the logical screen size at most
          m_arrFrames.push_back(std::move(frame));
        }
        if (m_arrFrames.size() >= kMaxFrames || budget < area) LogOnce(L"GIF frames beyond the limits not shown");
        ok = !m_arrFrames.empty() && PrepareDC(m_PictureSize.cx, m_PictureSize.cy);
      }
    }
  }
  m_pRawData = nullptr;
  ::GlobalUnlock(block);
  if (!ok) m_arrFrames.clear();
  return ok;
}

BOOL CPictureEx::LoadStill(const BYTE* data, size_t size, bool sizeFromPicture) {
  m_pPicture.reset(Gdiplus::Image::FromMemory(data, size));
  if (!m_pPicture || m_pPicture->GetLastStatus() != Gdiplus::Ok) {
    m_pPicture.reset();
    return FALSE;
  }
  if (sizeFromPicture) {
    m_PictureSize = {static_cast<LONG>(m_pPicture->GetWidth()), static_cast<LONG>(m_pPicture->GetHeight())};
    if (static_cast<long long>(m_PictureSize.cx) * m_PictureSize.cy > kMaxPixels) {
      m_pPicture.reset();
      return FALSE;
    }
  }
  return PrepareDC(m_PictureSize.cx, m_PictureSize.cy);
}

BOOL CPictureEx::Load(const wchar_t* name, const wchar_t* type) {
  (void)name, (void)type;
  LogOnce(L"pictures from resource modules are not available");
  return FALSE;
}

BOOL CPictureEx::Load(const wchar_t* fileName) {
  if (!fileName) return FALSE;
  std::ifstream in(std::filesystem::path(fileName), std::ios::binary);
  if (!in) return FALSE;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return FALSE;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return FALSE;
  if (void* p = ::GlobalLock(block)) {
    std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(block);
  }
  const BOOL ok = Load(block, static_cast<DWORD>(bytes.size()));
  ::GlobalFree(block);
  return ok;
}

BOOL CPictureEx::PrepareDC(int width, int height) {
  if (width <= 0 || height <= 0) return FALSE;
  if (m_hWnd) SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  HDC wndDc = ::GetDC(m_hWnd);
  HDC mem = ::CreateCompatibleDC(wndDc);
  // A 32-bit image: the picture layer draws frames into it.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = mem ? ::CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  ::ReleaseDC(m_hWnd, wndDc);
  if (!bitmap) {
    if (mem) ::DeleteDC(mem);
    return FALSE;
  }
  std::lock_guard<std::mutex> hold(m_lock);
  m_hMemDC = mem;
  m_hBitmap = bitmap;
  m_hOldBitmap = ::SelectObject(mem, bitmap);
  m_clrBackground = m_bIsGIF && m_nGlobalCTSize ? m_clrBackground : ::GetSysColor(COLOR_BTNFACE);
  RECT rc{0, 0, width, height};
  ::FillRect(mem, &rc, ::GetSysColorBrush(COLOR_WINDOW));
  m_bIsInitialized = TRUE;
  return TRUE;
}

void CPictureEx::Render(const Gdiplus::Image* picture, int x, int y, int w, int h) {
  Gdiplus::Graphics graphics(m_hMemDC);
  graphics.DrawImage(const_cast<Gdiplus::Image*>(picture), x, y, w, h);
}

void CPictureEx::FillArea(int x, int y, int w, int h, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  RECT rc{x, y, x + w, y + h};
  ::FillRect(m_hMemDC, &rc, brush);
  ::DeleteObject(brush);
}

BOOL CPictureEx::Draw() {
  if (!m_bIsInitialized) return FALSE;
  if (IsAnimatedGIF()) {
    if (m_thread.joinable()) return FALSE;
    m_bIsPlaying = true;
    m_thread = std::thread(&CPictureEx::_ThreadAnimation, this);
    return FALSE;
  }
  if (!m_pPicture) return FALSE;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    Render(m_pPicture.get(), 0, 0, m_PictureSize.cx, m_PictureSize.cy);
  }
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
  return TRUE;
}

void CPictureEx::_ThreadAnimation(CPictureEx* self) {
  self->ThreadAnimation();
  self->m_bIsPlaying = false;
}

bool CPictureEx::WaitExit(unsigned ms, bool forever) {
  std::unique_lock<std::mutex> hold(m_lock);
  if (forever) {  // no control block: stay on the frame until stopped
    m_exitEvent.wait(hold, [this] { return m_bExitThread; });
    return true;
  }
  return m_exitEvent.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_bExitThread; });
}

void CPictureEx::ThreadAnimation() {
  HBITMAP saved = nullptr;
  RECT savedRect{};
  auto dispose = [&](const GifFrame& f) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (f.disposal == 2) FillArea(f.frameOffset.cx, f.frameOffset.cy, f.frameSize.cx, f.frameSize.cy, m_clrBackground);
    if (f.disposal == 3 && saved) {
      HDC src = ::CreateCompatibleDC(m_hMemDC);
      HGDIOBJ old = ::SelectObject(src, saved);
      ::BitBlt(m_hMemDC, savedRect.left, savedRect.top, savedRect.right - savedRect.left,
               savedRect.bottom - savedRect.top, src, 0, 0, SRCCOPY);
      ::SelectObject(src, old);
      ::DeleteDC(src);
      ::DeleteObject(saved);
      saved = nullptr;
    }
  };
  const HWND wnd = m_hWnd;
  while (true) {
    const size_t index = static_cast<size_t>(m_nCurrFrame.load());
    const GifFrame& f = m_arrFrames[index];
    {
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_bExitThread) break;
      if (f.disposal == 3) {
        savedRect = {f.frameOffset.cx, f.frameOffset.cy, f.frameOffset.cx + f.frameSize.cx,
                     f.frameOffset.cy + f.frameSize.cy};
        saved = ::CreateCompatibleBitmap(m_hMemDC, std::max<LONG>(f.frameSize.cx, 1), std::max<LONG>(f.frameSize.cy, 1));
        HDC dst = ::CreateCompatibleDC(m_hMemDC);
        HGDIOBJ old = ::SelectObject(dst, saved);
        ::BitBlt(dst, 0, 0, f.frameSize.cx, f.frameSize.cy, m_hMemDC, f.frameOffset.cx, f.frameOffset.cy, SRCCOPY);
        ::SelectObject(dst, old);
        ::DeleteDC(dst);
      }
      // The frame's GIF decodes to the whole logical screen; only the frame's own area is its picture.
      if (f.frameSize.cx > 0 && f.frameSize.cy > 0) {
        Gdiplus::Graphics graphics(m_hMemDC);
        graphics.DrawImage(f.picture.get(),
                           Gdiplus::Rect(f.frameOffset.cx, f.frameOffset.cy, f.frameSize.cx, f.frameSize.cy),
                           f.frameOffset.cx, f.frameOffset.cy, f.frameSize.cx, f.frameSize.cy, Gdiplus::UnitPixel);
      } else {
        Render(f.picture.get(), 0, 0, m_PictureSize.cx, m_PictureSize.cy);
      }
    }
    if (wnd) ::PostMessage(wnd, kFrameShownMessage, index, 0);
    const unsigned wait = f.delay < 5 ? 100u : 10u * std::min(f.delay, 0xFFFFu);
    if (WaitExit(wait, f.delay == kNoDelay)) break;
    dispose(f);
    if (index + 1 >= m_arrFrames.size()) {
      m_nCurrFrame = 0;
      std::lock_guard<std::mutex> hold(m_lock);
      FillArea(0, 0, m_PictureSize.cx, m_PictureSize.cy, m_clrBackground);
    } else {
      m_nCurrFrame = static_cast<int>(index + 1);
    }
  }
  if (saved) ::DeleteObject(saved);
}

void CPictureEx::Stop() {
  m_bIsPlaying = false;
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bExitThread = true;
  }
  m_exitEvent.notify_all();
  m_thread.join();
  std::lock_guard<std::mutex> hold(m_lock);
  m_bExitThread = false;
}

void CPictureEx::UnLoad() {
  Stop();
  m_pPicture.reset();
  m_arrFrames.clear();
  if (m_hMemDC) {
    ::SelectObject(m_hMemDC, m_hOldBitmap);
    ::DeleteDC(m_hMemDC);
  }
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hMemDC = nullptr, m_hBitmap = nullptr, m_hOldBitmap = nullptr;
  m_PaintRect = {0, 0, 0, 0};
  m_bIsInitialized = FALSE;
  m_bIsGIF = FALSE;
  m_nGlobalCTSize = 0, m_nCurrOffset = 0, m_nCurrFrame = 0, m_nDataSize = 0;
  m_clrBackground = 0xFFFFFF;
}

void CPictureEx::SetBkColor(COLORREF colour) {
  if (!m_bIsInitialized) return;
  std::lock_guard<std::mutex> hold(m_lock);
  m_clrBackground = colour;
  FillArea(0, 0, m_PictureSize.cx, m_PictureSize.cy, colour);
}

void CPictureEx::SetPaintRect(const RECT* rc) {
  if (rc) m_PaintRect = *rc;
}

BOOL CPictureEx::GetPaintRect(RECT* rc) const {
  if (!rc) return FALSE;
  *rc = m_PaintRect;
  return TRUE;
}

BOOL CPictureEx::SetThumbSize(SIZE box) {
  m_ThumbSize = box;
  m_bThumbnail = 1;
  return TRUE;
}

COLORREF CPictureEx::ComposedPixel(int x, int y) {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_hMemDC ? ::GetPixel(m_hMemDC, x, y) : CLR_INVALID;
}

void CPictureEx::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  std::lock_guard<std::mutex> hold(m_lock);
  const int pw = m_PictureSize.cx, ph = m_PictureSize.cy;
  if (m_bThumbnail) {
    const int tw = m_ThumbSize.cx, th = m_ThumbSize.cy;
    HBRUSH brush = ::CreateSolidBrush(0xEEEEEE);
    RECT box{0, 0, tw, th};
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
    if (pw > 0 && ph > 0 && m_hMemDC) {
      const int w1 = th * pw / ph;
      int x = 0, y = 0, w = 0, h = 0;
      if (w1 > tw) {
        w = tw, h = tw * ph / pw, y = (th - h) / 2;
      } else {
        w = w1, h = th;
        if (tw * ph / pw > th) x = (tw - w) / 2;
      }
      ::SetStretchBltMode(dc, HALFTONE);
      ::StretchBlt(dc, x, y, w, h, m_hMemDC, 0, 0, pw, ph, SRCCOPY);
    }
  } else if (m_hMemDC) {
    if (m_PaintRect.right - m_PaintRect.left > 0)
      ::BitBlt(dc, 0, 0, m_PaintRect.right - m_PaintRect.left, m_PaintRect.bottom - m_PaintRect.top, m_hMemDC,
               m_PaintRect.left, m_PaintRect.top, SRCCOPY);
    else
      ::BitBlt(dc, 0, 0, pw, ph, m_hMemDC, 0, 0, SRCCOPY);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CPictureEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_DESTROY:
      Stop();
      break;
    case kFrameShownMessage:
      InvalidateRect(nullptr, FALSE);
      return 0;
    default:
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
