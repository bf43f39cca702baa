// CWnd: a window of the dialog framework. Windows form a tree (dialogs, pages, controls); a control is
// addressed by its identifier within its parent. Messages reach a window through SendMessage, which
// runs WindowProc: the message map of the window's class (searched up to the base classes) first, then
// the window class's default processing.
//
// Rules the system relies on:
// - Text or a selection set by code sends no change notification; only a user's action does.
// - SetTimer with an identifier that runs restarts it with the new period; a destroyed window's timers
//   stop.
// - DestroyWindow sends WM_DESTROY to the window before its children are destroyed.
#pragma once

#include "platform/framework/CmdTarget.h"
#include "platform/framework/Rect.h"
#include "platform/win/CString.h"

class CDataExchange;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The object attached to a window handle (null for a handle that is no longer a window).
    static CWnd* FromHandle(HWND hWnd);

    // Attaches this object to an existing window, typically a control of a dialog template, so that its
    // messages run this class's message map. Returns FALSE when there is no such control or this object
    // already has a window.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    BOOL SubclassWindow(HWND hWnd);
    HWND UnsubclassWindow();

    virtual BOOL DestroyWindow();

    // Controls by identifier. The object returned is the one attached to the control (a subclassing
    // member) or a framework-owned object of the control's class (CEdit, CComboBox, ...), valid while
    // the control exists.
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // Returns whether the window was visible before.
    BOOL ShowWindow(int cmdShow);
    // The window's own visibility style (WS_VISIBLE) and that of all its parents.
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message; it is delivered by the message loop, if the window still exists then.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void CenterWindow(CWnd* alternateOwner = nullptr);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    // Client rectangle in pixels, origin 0, 0.
    void GetClientRect(LPRECT rect) const;
    // Window rectangle in the parent's client coordinates (screen coordinates for a top-level window).
    void GetWindowRect(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void SetFocus();

    // Window timers: WM_TIMER with the identifier in wParam every elapse milliseconds.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Data exchange: saveAndValidate TRUE moves the controls into the members, FALSE the members into the
    // controls. Returns FALSE when a control's text could not be converted (the user has seen a message).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Dispatches a message (public so that the framework's automation and message loops can deliver).
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window class's own processing of a message (what happens when no map entry handles it).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled now.
    LRESULT Default();
    // Runs after the window is gone and this object has been detached from it.
    virtual void PostNcDestroy();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClose();

    static const ::fw::MessageMap* GetThisMessageMap();
    const ::fw::MessageMap* GetMessageMap() const override;

private:
    friend class fw::detail::Window;
    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    CurrentMessage m_current;
};
