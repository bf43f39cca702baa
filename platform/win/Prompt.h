// Message boxes. System code shows every message through AfxMessageBox; where the box really appears
// is decided by the installed sink: the dialog framework installs one on Qt, tests install a recorder.
#pragma once

#include "platform/win/CString.h"

#include <vector>

namespace win {

class PromptSink {
public:
    virtual ~PromptSink() = default;
    // Shows text modally and returns the button the user chose (IDOK for an OK box).
    virtual int Show(const CString& text, const CString& caption, UINT type) = 0;
};

// Installs sink for the process and returns the previous one; nullptr restores the fallback, which
// writes the text to standard error and answers IDOK.
PromptSink* SetPromptSink(PromptSink* sink);
PromptSink* GetPromptSink();

// A sink that keeps every text shown and answers with a fixed result. Installs itself for its lifetime.
class PromptRecorder : public PromptSink {
public:
    explicit PromptRecorder(int answer = IDOK);
    ~PromptRecorder() override;
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    int Show(const CString& text, const CString& caption, UINT type) override;

    std::vector<CString> texts;
    int answer;

private:
    PromptSink* m_previous;
};

} // namespace win

int AfxMessageBox(const CString& text, UINT type = MB_OK);
int MessageBox(const CString& text, const CString& caption, UINT type = MB_OK);
