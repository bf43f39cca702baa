// CEdit: single-line or multi-line (ES_MULTILINE) edit box. A multi-line box holds lines separated by
// "\r\n". Text set by code sends no EN_CHANGE; typing does. An upper-case box (ES_UPPERCASE) shows all
// its text in upper case.
#pragma once

#include "platform/framework/Wnd.h"

class CEdit : public CWnd {
public:
    CEdit() = default;
    ~CEdit() override = default;

    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void SetLimitText(UINT maxChars);
    void LimitText(int maxChars = 0) { SetLimitText(static_cast<UINT>(maxChars)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    // Multi-line boxes: the topmost visible line, and scrolling by whole lines.
    int GetFirstVisibleLine() const;
    void LineScroll(int lines, int chars = 0);
    int GetLineCount() const;
};
