#include "programs/wlanutil/PromptLog.h"

#include <utility>

namespace wlanutil {

PromptLog::PromptLog() : m_previous(win::SetPromptSink(this))
{}

PromptLog::~PromptLog()
{
    win::SetPromptSink(m_previous);
}

int PromptLog::Show(const CString& text, const CString&, UINT)
{
    m_texts.push_back(text);
    return IDOK;
}

std::vector<CString> PromptLog::Take()
{
    return std::exchange(m_texts, {});
}

} // namespace wlanutil
