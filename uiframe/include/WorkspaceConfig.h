// The workspace configuration of Layoutstore: the configuration operator, workspaces, page styles,
// the panel tree and the element nodes, with the records they pass around. All are counted objects
// handed out through CComPtr and used on the UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ModuleProtocol.h"
#include "SysDPI.h"
#include "Unknown.h"
#include "markup/Markup.h"
#include "win/comptr.h"

// One named command of "elementevent.xml".
struct _COMMAND_DATA_ {
  std::wstring m_strName;
  std::wstring m_strChangeStyle;
  std::wstring m_strDispatch;
  std::wstring m_strAddtionData;
};

// One configured event of an element or template.
struct _EVENT_DATA_ {
  std::wstring m_strName;
  std::wstring m_strCommand;
  std::wstring m_strChangeStyle;
  std::wstring m_strDispatch;
  std::wstring m_strAddtionData;
  std::wstring m_strReserved;
  int m_nReserved1 = 0;
  int m_nReserved2 = 0;
  int m_nReserved3 = 0;
};

// One style a sub-style may jump to.
struct _JUMP_DATA_ {
  std::wstring m_strStyleName;
};

// A panel's settings as read from a page file.
struct _PANEL_DATA_ {
  std::wstring m_strId;
  std::wstring m_strWidth;
  std::wstring m_strHeight;
  std::wstring m_strType;
  std::wstring m_strMinWidth;
  std::wstring m_strMaxWidth;
  std::wstring m_strMinHeight;
  std::wstring m_strMaxHeight;
};

// A size change: an empty text clears the panel's text, except the type, which it leaves alone.
struct tag_PANEL_SIZECHANGE {
  std::wstring m_strWidth;
  std::wstring m_strHeight;
  std::wstring m_strType;
  std::wstring m_strMinWidth;
  std::wstring m_strMaxWidth;
  std::wstring m_strMinHeight;
  std::wstring m_strMaxHeight;
};

struct _ACTION_DATA_ {
  std::wstring m_strMethod;
  std::wstring m_strStyle;
  std::wstring m_strOperation;
  std::wstring m_strParam;
};

enum SPLIT_MODE { SPLIT_NONE = 0, SPLIT_SIDE_BY_SIDE = 1, SPLIT_STACKED = 2 };

class CConfigOperator;
class CElementNode;
class CPanelNode;
class CWorkspaceNode;
class CWorkspaceStyleNode;

using PanelNodeMap = std::map<std::wstring, CComPtr<CPanelNode>>;

class FRAME_EXPORT CElementNode : public CUnknown {
 public:
  CElementNode();
  ~CElementNode() override;

  int InitObject(std::wstring name, std::wstring uuid, std::wstring param, std::wstring property, std::wstring event,
                 IUnknown* parentPanel);
  int ReleaseObject();
  std::wstring GetName();
  std::wstring GetParam();
  std::wstring GetUUIDValue();
  std::wstring GetProperty();
  std::wstring GetEventName();
  int SetProperty(const wchar_t* property);
  CComPtr<IUnknown> GetParentPanel();
  void SetParentPanel(CPanelNode* panel);
  int GetElementRect(RECT& rect);
  int AddEventData(_EVENT_DATA_& data);
  std::vector<_EVENT_DATA_>* GetEventData();
  int GetEventDataByName(const wchar_t* name, _EVENT_DATA_* out);
  int GetTabStyleNameList(std::vector<std::wstring>** out);
  int GetTabAndStyleNameMap(std::map<std::wstring, std::wstring>** out);
  int SetTabStyleNameList(std::vector<std::wstring>& list);
  int SetTabAndStyleNameMap(std::map<std::wstring, std::wstring>& map);

 private:
  int ReadTabSettings();

  std::wstring m_strName;
  std::wstring m_strParam;
  std::wstring m_strUUID;
  std::wstring m_strProperty;
  std::wstring m_strEvent;
  CPanelNode* m_pParentPanel = nullptr;
  std::vector<_EVENT_DATA_> m_events;
  std::vector<std::wstring> m_tabStyleNames;
  std::map<std::wstring, std::wstring> m_tabToStyle;
};

class FRAME_EXPORT CPanelNode : public CUnknown {
 public:
  CPanelNode();
  ~CPanelNode() override;

  int InitObject(_PANEL_DATA_ data, PanelNodeMap* map);
  RECT* GetRect();
  CPanelNode* GetParent();
  void SetParent(CPanelNode* parent);
  CComPtr<CPanelNode> GetFirst();
  CComPtr<CPanelNode> GetSecond();
  void SetFirst(CComPtr<CPanelNode> panel);
  void SetSecond(CComPtr<CPanelNode> panel);
  CComPtr<CElementNode> GetElementNode();
  void SetElementNode(CComPtr<CElementNode> element);
  void GetInfo(_PANEL_DATA_& data);
  std::wstring GetId();
  int GetSplitPos();
  void SetSplitPos(int position);
  void SetDPI(CSysDPI dpi);
  BOOL IsHorizental();
  int ReleaseObject();

  CComPtr<CPanelNode> AddLeft(_PANEL_DATA_* data);
  CComPtr<CPanelNode> AddRight(_PANEL_DATA_* data);
  CComPtr<CPanelNode> AddTop(_PANEL_DATA_* data);
  CComPtr<CPanelNode> AddBottom(_PANEL_DATA_* data);
  int DeleteChildPanel(const wchar_t* id);
  int AddElementNode(CComPtr<CElementNode> element);
  int AddToStylePanelNodeMap();
  std::wstring GetRandomStr();
  int SetInfo(const tag_PANEL_SIZECHANGE& change);
  int LockHeight(const wchar_t* childId);
  int LockWidth(const wchar_t* childId);
  int UnlockHeight(const wchar_t* childId);
  int UnlockWidth(const wchar_t* childId);
  int IsHeightLocked();
  int IsWidthLocked();
  void SetNodePercent(CComPtr<CPanelNode> child, int percent);
  int MoveSplitLine(float fraction);
  int GetSplitLine(POINT* from, POINT* to);
  SPLIT_MODE GetSplitMethod();

 private:
  friend class CWorkspaceStyleNode;
  CComPtr<CPanelNode> Split(_PANEL_DATA_* data, const wchar_t* type, bool dataFirst);
  CPanelNode* Sibling();
  CComPtr<CPanelNode> NamedChild(const wchar_t* childId);
  void SetLock(const wchar_t* childId, bool height, bool lock);

  CComPtr<CElementNode> m_spElement;
  CPanelNode* m_pParent = nullptr;
  CComPtr<CPanelNode> m_spFirst;
  CComPtr<CPanelNode> m_spSecond;
  RECT m_rect{};
  _PANEL_DATA_ m_data;
  int m_nSplitPos = 0;
  PanelNodeMap* m_pPanelMap = nullptr;
  CSysDPI m_dpi;
};

class FRAME_EXPORT CWorkspaceStyleNode : public CUnknown {
 public:
  CWorkspaceStyleNode();
  ~CWorkspaceStyleNode() override;

  int InitObject(std::wstring name);
  int InitObject(std::wstring name, CMarkup& doc);
  int SetConfig(void* configOperator);
  std::wstring GetStyleName();
  std::wstring SetStyleName(std::wstring name);
  std::wstring GetLogicalUUID();
  std::wstring GetLayer();
  std::wstring GetFocusName();
  bool IsFullPage();
  bool IsUserPage();
  bool IsWndPage();
  std::vector<_ACTION_DATA_>* GetActionData();
  void BuildActionData(CMarkup& doc);
  CComPtr<CPanelNode> GetPanelRoot();
  CComPtr<CPanelNode> GetPanelById(std::wstring id);
  int GetElementNodeList(std::vector<CComPtr<CElementNode>>* out);
  CComPtr<CElementNode> GetElementByName(std::wstring name);
  CComPtr<CElementNode> GetElementById(std::wstring id);
  DWORD GetFrameColor();
  int GetStringMappingValue(const CString& name, CString& value);
  void GetLockerName(const CString& name, CString& out);
  CString& GetFileMappingName(CString& name);
  int SaveCfgXml(CMarkup* doc);
  void SaveActionData(CMarkup* doc);
  void SavePanelCfg(CComPtr<CPanelNode> parent, CComPtr<CPanelNode> panel, CMarkup* doc);
  int ReleaseObject();
  int ReadElementEventData(const wchar_t* listName, CComPtr<CElementNode> element);
  void SaveElementEventData(const wchar_t* listName, CComPtr<CPanelNode> panel);
  int SetScreenSize(int width, int height);
  int SetPanelsPos();
  void SetDPI(bool scale, int dpi);
  void InitPanelLevel(CComPtr<CPanelNode> panel, std::wstring id);

 private:
  int CreateTree(CMarkup& doc);
  void CreateSubTree(CComPtr<CPanelNode> parent, CMarkup& doc);
  CComPtr<CPanelNode> CreatePanelNode(_PANEL_DATA_ data);
  CComPtr<CElementNode> CreateElementNode(const wchar_t* name, const wchar_t* uuid, const wchar_t* param,
                                          const wchar_t* property, const wchar_t* event, CComPtr<CPanelNode> panel);
  void InsertMap(CComPtr<CPanelNode> panel);
  void InitPanelMap();
  int FreePanelTree(CComPtr<CPanelNode> panel);
  void GetPanelPos(CComPtr<CPanelNode> parent, CComPtr<CPanelNode> panel, int& minimum);
  int PanelPosLogic(CComPtr<CPanelNode> parent, CComPtr<CPanelNode> panel, RECT& scratch, int& minimum);
  int PanelSizeProcess(std::wstring text, float& value);
  bool FindPanelLevel(CComPtr<CPanelNode> panel, const std::wstring& id);

  CComPtr<CPanelNode> m_spRoot;
  std::wstring m_strName;
  std::wstring m_strLogicalUUID;
  std::wstring m_strLayer;
  std::wstring m_strFocus;
  bool m_bFullPage = false;
  bool m_bUserPage = false;
  bool m_bWndPage = false;
  PanelNodeMap m_panelMap;
  std::vector<CComPtr<CPanelNode>> m_levelList;
  bool m_bLevelFound = false;
  bool m_bInitialised = false;
  int m_nClientWidth = 600;
  int m_nClientHeight = 600;
  DWORD m_dwFrameColor = 3947580;
  bool m_bFrameColorKey = false;
  std::wstring m_strFrameColorKey;
  std::vector<_ACTION_DATA_> m_actions;
  CConfigOperator* m_pConfigOperator = nullptr;
  CSysDPI m_dpi;
  // Read but not part of the written document's own attribute set; kept so a save loses nothing.
  std::wstring m_strUserStyleText;
  std::wstring m_strWndStyleText;
};

class FRAME_EXPORT CWorkspaceNode : public CUnknown {
 public:
  CWorkspaceNode();
  ~CWorkspaceNode() override;

  int InitObject(std::wstring defaultStyle, std::wstring name, std::wstring uuid, std::wstring path);
  int SetConfigOperatorPtr(void* configOperator);
  int InitWorkspaceNode(const wchar_t* path, int atOnce);
  int InitWorkspaceNodeWithDoc(const wchar_t* text, int atOnce);
  int BuildCustomPageXml(const wchar_t* path);
  int BuildWorkspaceNodeByStyleName(const wchar_t* name, int again);
  CComPtr<CWorkspaceStyleNode> GetStyle(const wchar_t* name, int again);
  CComPtr<CWorkspaceStyleNode> GetStyleByName(const wchar_t* name);
  CComPtr<CWorkspaceStyleNode> GetDefaultStyle();
  std::vector<CComPtr<CWorkspaceStyleNode>>* GetStyleList();
  int AddStyle(CComPtr<CWorkspaceStyleNode> style);
  int DeleteStyle(CComPtr<CWorkspaceStyleNode> style);
  CComPtr<CWorkspaceStyleNode> CreateTemplatedStyle();
  int AddStyleByDirectoryName(const wchar_t* place, int isFile);
  int SaveCurConfig();
  int SaveUserConfig();
  std::wstring GetWorkspaceName();
  std::wstring GetWorkspaceLogicalUUID();
  std::wstring GetPath();
  std::wstring GetWorkspaceElementEventProcessor();

 private:
  void MakeStyle(const std::wstring& name, CMarkup& doc);
  void ReadStyles(int atOnce);
  int SaveStyles(const std::wstring& path, bool userPagesOnly);

  std::vector<CComPtr<CWorkspaceStyleNode>> m_styles;
  CMarkup m_doc;
  std::wstring m_strDocFolder;
  std::wstring m_strDocPath;
  CComPtr<CWorkspaceStyleNode> m_spDefaultStyle;
  std::wstring m_strDefaultStyleName;
  std::wstring m_strName;
  std::wstring m_strLogicalUUID;
  std::wstring m_strPath;
  std::wstring m_strDocText;
  void* m_pConfigOperator = nullptr;
};

class FRAME_EXPORT CConfigOperator : public CUnknown {
 public:
  CConfigOperator();
  ~CConfigOperator() override;

  virtual int InitObject();
  virtual int ReleaseObject();

  int OpenWorkspaceConfig(const wchar_t* path, const wchar_t* other);
  int CloseWorkspaceConfig();
  std::vector<CComPtr<CWorkspaceNode>>* GetWorkspaceList();
  CComPtr<CWorkspaceNode> GetWorkspace(const wchar_t* name);
  CComPtr<CWorkspaceNode> GetDefaultWorkspace();
  CMarkup* GetMarkupValue();
  void SetDefaultPagePathFile(std::wstring fileName);
  int GetDefaultPageCfg(std::wstring& styleName, int& status);
  int SetDefaultPageCfg(std::wstring styleName, int status);
  CMarkup& GetAppConfig();
  std::wstring QueryAppConfig(const wchar_t* path);
  int DecodeFile(const wchar_t* path, std::vector<unsigned char>& out);
  int DecodeFileT(const wchar_t* path, std::wstring& out);
  int LoadUserDefineStylesByUserName(const wchar_t* folder);

  int LoadCommand();
  int LoadEventTemplate();
  int LoadSubStyle();
  int GetCommandDataByName(const wchar_t* name, _COMMAND_DATA_* out);
  int GetEventDataByTemplate(const wchar_t* name, std::vector<_EVENT_DATA_>** out);
  int GetJumpStyleBySrcStyle(const wchar_t* style, std::vector<_JUMP_DATA_>* out);
  std::wstring GetEventXMLDoc(const wchar_t* path);
  // Path of "elementevent.xml" beside the workspace file.
  std::wstring GetEventFilePath();

 private:
  int LoadUserDefineTabCfg(const wchar_t* folder);
  void GetStyleDocDirectoryName(std::wstring folder, std::vector<std::wstring>& out);
  void GetTabDocName(std::wstring folder, std::vector<std::wstring>& out);
  int LoadBeforeOPenWorkspaceConfig(const wchar_t* path);
  int LoadEventsByDirectoryName(const wchar_t* place, int kind);
  void ReadTemplates(CMarkup& doc, bool withReferences);
  void ObtainDocument(CComPtr<CWorkspaceNode> node, const std::wstring& path);

  std::wstring m_strEventFile;
  std::wstring m_strJumpFile;
  std::wstring m_strScrambledJumpFile;
  std::vector<_COMMAND_DATA_> m_commands;
  std::vector<CComPtr<CWorkspaceNode>> m_workspaces;
  std::map<std::wstring, std::vector<_EVENT_DATA_>> m_templates;
  CMarkup m_workspaceDoc;
  std::wstring m_strDefaultWorkspace;
  std::map<std::wstring, std::vector<_JUMP_DATA_>> m_jumps;
  int m_bSideFilesLoaded = 0;
  std::wstring m_strEventDocText;
  CMarkup m_appConfig;
  std::wstring m_strDefaultPageFolder;
  std::wstring m_strDefaultPageFile;
};

// The framework's modal message box (OK only). Headless, the text goes to the log of "MessageBox".
FRAME_EXPORT int FrameMessageBox(const std::wstring& text);
