/*
 * Sends every message box to the sink installed at the time of the call, or to standard error when
 * there is none, through a process-wide pointer that does not own its sink, so a sink must outlive
 * its installation.
 */
#include "platform/win/Prompt.h"

#include <cstdio>

namespace win {

namespace {

class StderrSink final : public PromptSink {
public:
    int Show(const CString& text, const CString& caption, UINT) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.ToUtf8().c_str(), text.ToUtf8().c_str());
        return IDOK;
    }
};

StderrSink g_fallback;
PromptSink* g_sink = nullptr;

} // namespace

PromptSink* SetPromptSink(PromptSink* sink)
{
    PromptSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

PromptSink* GetPromptSink()
{
    return g_sink ? g_sink : &g_fallback;
}

PromptRecorder::PromptRecorder(int answerWith) : answer(answerWith), m_previous(SetPromptSink(this))
{}

// Puts back the sink found at construction, so nested recorders must end in the reverse order of
// their creation.
PromptRecorder::~PromptRecorder()
{
    SetPromptSink(m_previous);
}

int PromptRecorder::Show(const CString& text, const CString&, UINT)
{
    texts.push_back(text);
    return answer;
}

} // namespace win

int AfxMessageBox(const CString& text, UINT type)
{
    return win::GetPromptSink()->Show(text, CString(u"SD WLAN Utility"), type);
}

int MessageBox(const CString& text, const CString& caption, UINT type)
{
    return win::GetPromptSink()->Show(text, caption, type);
}
