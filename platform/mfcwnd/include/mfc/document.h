// CDocument: the data behind one or more views. It keeps its views, title
// and path, and routes commands on to its template. UI thread.
#pragma once

#include <vector>

#include "mfc/cmdtarget.h"
#include "mfc/cstring.h"

class CView;
class CDocTemplate;
class CFrameWnd;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument() = default;
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // Views, in the order they were added.
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& rPosition) const;
  size_t GetViewCount() const { return m_views.size(); }
  void AddView(CView* pView);
  // The last view leaving an auto-deleting document closes it.
  void RemoveView(CView* pView);
  // OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

  // Empties the document and clears the modified flag; TRUE.
  virtual BOOL OnNewDocument();
  // Reading from a file is not built: FALSE.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  // Destroys the frames of its views and, when auto-deleting, the document.
  virtual void OnCloseDocument();
  virtual void DeleteContents();
  virtual void OnChangedViewList();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_views;
};
