// CFileDialog: the file-open dialog. The filter is "|"-separated description and pattern pairs
// ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"); blanks around each piece are ignored. Where the
// dialog appears is decided by the installed sink: Qt's file dialog in the program, a recorder in tests.
#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/win/CString.h"

#include <deque>
#include <optional>
#include <utility>
#include <vector>

class CWnd;

namespace fw {

struct FileDialogRequest {
    bool open = true;
    CString defaultExtension;
    CString fileName;
    DWORD flags = 0;
    std::vector<std::pair<CString, CString>> filters; // description, pattern
};

// Splits a "|"-separated filter text into description and pattern pairs (an unpaired trailing piece is
// dropped).
std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter);

class FileDialogSink {
public:
    virtual ~FileDialogSink() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<CString> Show(const FileDialogRequest& request) = 0;
};

// Installs sink and returns the previous one; nullptr restores the default, which cancels (the program
// installs Qt's file dialog).
FileDialogSink* SetFileDialogSink(FileDialogSink* sink);
FileDialogSink* GetFileDialogSink();

// Answers file dialogs from a queue (an empty queue cancels) and keeps every request. Installs itself for
// its lifetime.
class FileDialogRecorder : public FileDialogSink {
public:
    FileDialogRecorder();
    ~FileDialogRecorder() override;
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    std::optional<CString> Show(const FileDialogRequest& request) override;

    std::deque<std::optional<CString>> answers;
    std::vector<FileDialogRequest> requests;

private:
    FileDialogSink* m_previous;
};

} // namespace fw

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK when the user chose a file, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;

private:
    fw::FileDialogRequest m_request;
    CString m_path;
};
