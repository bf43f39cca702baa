/*
 * Turns a registered template into a live window and runs it, modally or modeless. DoModal and
 * Create both go through CreateFromTemplate, which resets the ending state and sends
 * WM_INITDIALOG; DefWindowProc routes that message to OnInitDialog. The IDOK and IDCANCEL commands
 * reach the virtual OnOK and OnCancel, which finish in EndDialog. EndDialog records the result and
 * sets m_ending but destroys nothing: a modal loop polls the flag, and DoModal then destroys the
 * window.
 */
#include "platform/framework/Dialog.h"

#include "platform/framework/DialogTemplate.h"
#include "platform/framework/EventLoop.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/detail/DialogWindow.h"
#include "platform/framework/detail/Dispatch.h"
#include "platform/framework/detail/ModalDepth.h"

#include <QWidget>

using fw::detail::Window;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnIdOk)
ON_COMMAND(IDCANCEL, OnIdCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent)
{}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(CWnd* parent, BOOL modal)
{
    const fw::DialogTemplate* found = fw::FindDialogTemplate(m_templateId);
    if (!found || m_hWnd)
        return FALSE;
    fw::EnsureGuiApplication();
    // Work on a copy, so that clearing WS_CHILD for a modal run leaves the registered template as
    // it was.
    fw::DialogTemplate dialogTemplate = *found;
    HWND parentWindow = parent ? parent->GetSafeHwnd() : nullptr;
    if (modal)
        dialogTemplate.style &= ~WS_CHILD;
    auto* window = new fw::detail::DialogWindow(dialogTemplate, parentWindow);
    window->SetOwnedByObject(true);
    window->Attach(this);
    m_modal = modal != FALSE;
    // Reset before WM_INITDIALOG goes out, because OnInitDialog may already call EndDialog;
    // DoModal and Create then leave the window unshown.
    m_ending = false;
    m_result = 0;
    SendMessage(WM_INITDIALOG, 0, 0);
    return Window::IsLive(window) ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    if (parent)
        m_pParentWnd = parent;
    if (!CreateFromTemplate(m_pParentWnd, FALSE))
        return FALSE;
    const fw::DialogTemplate* dialogTemplate = fw::FindDialogTemplate(templateId);
    if (dialogTemplate && (dialogTemplate->style & WS_VISIBLE) && !m_ending)
        ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    CWnd* owner = m_pParentWnd;
    if (!owner && AfxGetMainWnd() != this)
        owner = AfxGetMainWnd();
    if (!CreateFromTemplate(owner, TRUE))
        return -1;
    // Kept in a local so that IsLive can tell after the loop whether a handler has already
    // destroyed the window.
    HWND window = m_hWnd;
    if (!m_ending) {
        if (QWidget* widget = window->Widget())
            widget->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
    }
    fw::detail::ModalScope scope;
    bool ended = fw::CurrentLoop().RunModal([this] { return m_ending; }, scope.Depth());
    if (!ended)
        EndDialog(IDCANCEL);
    // Read before Destroy, so that nothing run by the destruction can change the value returned.
    int result = m_result;
    if (Window::IsLive(window))
        Window::Destroy(window);
    fw::detail::FlushDestroyedWidgets();
    return result;
}

void CDialog::EndDialog(int result)
{
    if (m_ending || !Window::IsLive(m_hWnd) || m_hWnd->IsDestroying())
        return;
    m_ending = true;
    m_result = result;
    if (m_modal)
        fw::CurrentLoop().Wake();
    else
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (m_ending || !Window::IsLive(m_hWnd) || m_hWnd->IsDestroying())
        return;
    // A failed transfer leaves the dialog open for the user to correct.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnIdOk()
{
    OnOK();
}

void CDialog::OnIdCancel()
{
    OnCancel();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::DefWindowProc(message, wParam, lParam);
}
