#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <vector>

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/DlgMessageBox.h"
#include "Marketcore/ModalBracket.h"
#include "Marketcore/SkinnedMfcDialogs.h"
#include "dui/UIlib.h"
#include "win/crt.h"

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kEntryGroup[] = L"file_dialog_entries";

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = wchar_t(std::towlower(c));
  return s;
}

// "*.csv;*.txt": each pattern either matches everything ("*", "*.*", empty) or names an extension.
bool Matches(const std::wstring& patterns, const fs::path& file) {
  if (patterns.empty()) return true;
  const std::wstring ext = Lower(file.extension().wstring());
  size_t from = 0;
  while (from <= patterns.size()) {
    const size_t end = std::min(patterns.find(L';', from), patterns.size());
    std::wstring p = patterns.substr(from, end - from);
    p.erase(0, p.find_first_not_of(L' '));
    p.erase(p.find_last_not_of(L' ') + 1);
    if (p.empty() || p == L"*" || p == L"*.*") return true;
    if (p.size() > 1 && p[0] == L'*' && Lower(p.substr(1)) == ext) return true;
    from = end + 1;
  }
  return false;
}

fs::path Normal(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return fs::path(path);
}

}  // namespace

class CTVXFileDialog::Window : public DuiLib::WindowImplBase {
 public:
  explicit Window(CTVXFileDialog& owner) : m_owner(owner) {}

  void Start(const fs::path& folder, const std::wstring& name) {
    DuiLib::ResLoadColor::SetControlColor(this, ColorConfig::GetInstance()->GetClientSkinColor());
    m_folder = folder;
    if (auto* edit = m_pm.FindControl(L"file_dialog_name")) edit->SetText(name.c_str());
    if (auto* title = m_pm.FindControl(L"file_dialog_title"))
      title->SetText(m_owner.m_ofn.lpstrTitle ? m_owner.m_ofn.lpstrTitle : m_owner.m_bOpen ? L"打开" : L"另存为");
    std::wstring description = m_owner.m_strFilter.substr(0, m_owner.m_strFilter.find(L'|'));
    if (auto* filter = m_pm.FindControl(L"file_dialog_filter")) filter->SetText(description.c_str());
    const size_t bar = m_owner.m_strFilter.find(L'|');
    if (bar != std::wstring::npos) {
      const size_t end = m_owner.m_strFilter.find(L'|', bar + 1);
      m_patterns = m_owner.m_strFilter.substr(bar + 1, end == std::wstring::npos ? std::wstring::npos : end - bar - 1);
    }
    Fill();
  }

  DuiLib::CPaintManagerUI* Manager() { return &m_pm; }

 protected:
  LPCTSTR GetWindowClassName() const override { return L"TVXFileDialog"; }
  DuiLib::CDuiString GetSkinFile() override { return L"TVXFileDialog.xml"; }

  LRESULT ResponseDefaultKeyEvent(WPARAM key) override {
    if (key == VK_ESCAPE) {
      Close(IDCANCEL);
      return TRUE;
    }
    if (key == VK_RETURN) {
      Confirm();
      return TRUE;
    }
    return FALSE;
  }

  void Notify(DuiLib::TNotifyUI& msg) override {
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
      const DuiLib::CDuiString name = msg.pSender->GetName();
      if (name == L"file_dialog_ok") return Confirm();
      if (name == L"file_dialog_cancel" || name == L"file_dialog_close") return Close(IDCANCEL);
      if (name == L"file_dialog_up") {
        if (m_folder.has_parent_path() && m_folder.parent_path() != m_folder) m_folder = m_folder.parent_path();
        return Fill();
      }
      if (name == L"file_dialog_entry") {
        const fs::path entry = m_folder / fs::path(msg.pSender->GetUserData().GetString());
        if (msg.pSender->GetTag() != 0) {
          m_folder = entry;
          return Fill();
        }
        if (auto* edit = m_pm.FindControl(L"file_dialog_name")) edit->SetText(entry.filename().wstring().c_str());
        return;
      }
    }
    WindowImplBase::Notify(msg);
  }

 private:
  void Fill() {
    if (auto* label = m_pm.FindControl(L"file_dialog_folder")) label->SetText(m_folder.wstring().c_str());
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(m_pm.FindControl(L"file_dialog_list"));
    if (!list) return;
    list->RemoveAll();
    std::vector<fs::path> folders, files;
    std::error_code error;
    for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      std::error_code kind;
      if (it->is_directory(kind)) folders.push_back(it->path().filename());
      else if (it->is_regular_file(kind) && Matches(m_patterns, it->path())) files.push_back(it->path().filename());
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    auto add = [&](const fs::path& name, bool folder) {
      auto* entry = new DuiLib::COptionUI;
      entry->SetName(L"file_dialog_entry");
      entry->SetUserData(name.wstring().c_str());
      entry->SetTag(folder ? 1 : 0);
      entry->SetText(((folder ? L"[文件夹] " : L"") + name.wstring()).c_str());
      if (LPCTSTR look = m_pm.GetDefaultAttributeList(L"FileEntry")) entry->ApplyAttributeList(look);
      entry->SetGroup(kEntryGroup);
      list->Add(entry);
    };
    for (const auto& f : folders) add(f, true);
    for (const auto& f : files) add(f, false);
  }

  void Confirm() {
    auto* edit = m_pm.FindControl(L"file_dialog_name");
    std::wstring name = edit ? edit->GetText().GetString() : L"";
    name.erase(0, name.find_first_not_of(L' '));
    if (name.empty()) return;
    fs::path path = Normal(name);
    if (path.is_relative()) path = m_folder / path;
    const std::wstring& ext = m_owner.m_strDefExt;
    // The default extension only when it is one (some callers pass a folder there).
    if (!path.has_extension() && !ext.empty() && ext.find_first_of(L"/\\:") == std::wstring::npos)
      path += L"." + (ext[0] == L'.' ? ext.substr(1) : ext);
    std::error_code error;
    if (fs::is_directory(path, error)) {
      m_folder = path;
      if (edit) edit->SetText(L"");
      return Fill();
    }
    const bool exists = fs::is_regular_file(path, error);
    if (m_owner.m_bOpen && !exists) return;  // opening wants a file that is there
    if (!m_owner.m_bOpen && !fs::is_directory(path.parent_path(), error)) return;
    if (!m_owner.m_bOpen && exists && (m_owner.m_ofn.Flags & OFN_OVERWRITEPROMPT)) {
      const std::wstring text = path.filename().wstring() + L" 已存在。\n要替换它吗？";
      if (DlgMessageBox(m_hWnd, text.c_str(), L"确认另存为", 1) != IDOK) return;
    }
    m_owner.m_strPath = path.wstring();
    Close(IDOK);
  }

  CTVXFileDialog& m_owner;
  fs::path m_folder;
  std::wstring m_patterns;
};

CTVXFileDialog::CTVXFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName,
                               DWORD flags, const wchar_t* filter, CWnd* parent, DWORD, BOOL)
    : m_bOpen(openFileDialog != FALSE),
      m_strDefExt(defaultExtension ? defaultExtension : L""),
      m_strFileName(fileName ? fileName : L""),
      m_strFilter(filter ? filter : L""),
      m_hParent(CWnd::SafeHwnd(parent)) {
  m_ofn.Flags = flags;
}

CTVXFileDialog::~CTVXFileDialog() = default;

CString CTVXFileDialog::GetFileName() const { return Normal(m_strPath).filename().wstring().c_str(); }

CString CTVXFileDialog::GetFileExt() const {
  const std::wstring ext = Normal(m_strPath).extension().wstring();
  return ext.empty() ? L"" : ext.substr(1).c_str();
}

CString CTVXFileDialog::GetFolderPath() const { return Normal(m_strPath).parent_path().wstring().c_str(); }

HWND CTVXFileDialog::GetSafeHwnd() const { return m_pWindow ? m_pWindow->GetHWND() : nullptr; }

DuiLib::CPaintManagerUI* CTVXFileDialog::PaintManager() const { return m_pWindow ? m_pWindow->Manager() : nullptr; }

INT_PTR CTVXFileDialog::DoModal() {
  // Where to start: the initial folder (which may end in a proposed name), else the current folder.
  fs::path folder;
  std::wstring name = m_strFileName;
  std::error_code error;
  if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) {
    folder = Normal(m_ofn.lpstrInitialDir);
    if (!fs::is_directory(folder, error)) {
      if (name.empty()) name = folder.filename().wstring();
      folder = folder.parent_path();
    }
  }
  if (folder.empty() || !fs::is_directory(folder, error)) folder = fs::current_path(error);
  std::wstring resources = CGlobalEnv::GetProgramFolder();
  if (!resources.empty() && resources.back() != L'/' && resources.back() != L'\\') resources += L'/';
  DuiLib::CPaintManagerUI::SetResourcePath((resources + L"config/resource/").c_str());

  Window window(*this);
  if (!window.Create(m_hParent, L"", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, 0, 0, 0, 0)) return -1;
  m_pWindow = &window;
  window.CenterWindow();
  window.Start(folder, name);
  m_strPath.clear();
  const UINT result = RunInModalBracket([&] { return window.ShowModal(); });
  m_pWindow = nullptr;
  if (::IsWindow(window.GetHWND())) ::DestroyWindow(window.GetHWND());
  return result == IDOK ? IDOK : IDCANCEL;
}
