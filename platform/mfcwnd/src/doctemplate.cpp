#include "mfc/doctemplate.h"

#include <algorithm>

#include "listpos.h"
#include "mfc/winapp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() {
  for (CDocument* d : m_docList) d->m_pDocTemplate = nullptr;  // documents left open forget the template
}

POSITION CDocTemplate::GetFirstDocPosition() const { return pf::mfc::FirstPosition(m_docList); }
CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const { return pf::mfc::NextAt(m_docList, rPos); }

void CDocTemplate::AddDocument(CDocument* pDoc) {
  if (!pDoc || std::find(m_docList.begin(), m_docList.end(), pDoc) != m_docList.end()) return;
  m_docList.push_back(pDoc);
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  auto it = std::find(m_docList.begin(), m_docList.end(), pDoc);
  if (it == m_docList.end()) return;
  m_docList.erase(it);
  pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* doc = static_cast<CDocument*>(pf::mfc::CreateOfKind(m_pDocClass, RUNTIME_CLASS(CDocument)));
  if (!doc) return nullptr;
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewDocTemplate = this;
  context.m_pCurrentFrame = pOther;
  auto* frame = static_cast<CFrameWnd*>(pf::mfc::CreateOfKind(m_pFrameClass, RUNTIME_CLASS(CFrameWnd)));
  if (!frame) return nullptr;
  // a frame that fails to load has deleted itself (PostNcDestroy)
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  while (!m_docList.empty()) {
    CDocument* doc = m_docList.front();
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = TRUE;  // a closed document leaves the list either way
    doc->OnCloseDocument();
    if (!autoDelete && !m_docList.empty() && m_docList.front() == doc) RemoveDocument(doc);
  }
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString title(L"Untitled");
  if (m_nUntitledCount > 0) title.AppendFormat(L"%d", m_nUntitledCount + 1);
  pDocument->SetTitle(title.GetString());
}

namespace {

// A new document with its frame; the document is kept when the frame fails.
bool MakeDocumentAndFrame(CDocTemplate& tmpl, CDocument** doc, CFrameWnd** frame) {
  *doc = tmpl.CreateNewDocument();
  if (!*doc) return false;
  const BOOL autoDelete = (*doc)->m_bAutoDelete;
  (*doc)->m_bAutoDelete = FALSE;  // a failing frame must not take the document with it
  *frame = tmpl.CreateNewFrame(*doc, nullptr);
  (*doc)->m_bAutoDelete = autoDelete;
  if (*frame) return true;
  delete *doc;
  return false;
}

// A new untitled document, or one read from the path.
bool FillDocument(CDocTemplate& tmpl, CDocument* doc, LPCTSTR lpszPathName) {
  if (!lpszPathName) {
    tmpl.SetDefaultTitle(doc);
    return doc->OnNewDocument() != FALSE;
  }
  if (!doc->OnOpenDocument(lpszPathName)) return false;
  doc->SetPathName(lpszPathName);
  return true;
}

}  // namespace

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = nullptr;
  CFrameWnd* frame = nullptr;
  if (!MakeDocumentAndFrame(*this, &doc, &frame)) return nullptr;
  if (!FillDocument(*this, doc, lpszPathName)) {
    frame->DestroyWindow();  // takes the document with its last view
    return nullptr;
  }
  if (!lpszPathName) ++m_nUntitledCount;
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) { pDocument->SetTitle(L"Untitled"); }

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = m_docList.empty() ? nullptr : m_docList.front();
  CFrameWnd* frame = nullptr;
  const bool created = !doc;
  if (created) {
    if (!MakeDocumentAndFrame(*this, &doc, &frame)) return nullptr;
  } else {
    POSITION pos = doc->GetFirstViewPosition();
    if (CView* view = doc->GetNextView(pos)) frame = view->GetParentFrame();
  }
  if (!FillDocument(*this, doc, lpszPathName)) {
    if (created) frame->DestroyWindow();
    return nullptr;
  }
  if (created) {
    if (CWinThread* thread = AfxGetThread(); thread && !thread->m_pMainWnd) thread->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
  }
  return doc;
}
