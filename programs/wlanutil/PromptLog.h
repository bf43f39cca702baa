// Message boxes of a script run: each is answered OK at once and kept for the next dump.
#pragma once

#include "platform/win/Prompt.h"

#include <vector>

namespace wlanutil {

class PromptLog final : public win::PromptSink {
public:
    PromptLog();
    ~PromptLog() override;
    PromptLog(const PromptLog&) = delete;
    PromptLog& operator=(const PromptLog&) = delete;

    int Show(const CString& text, const CString& caption, UINT type) override;
    // The texts shown since the last call.
    std::vector<CString> Take();

private:
    std::vector<CString> m_texts;
    win::PromptSink* m_previous;
};

} // namespace wlanutil
