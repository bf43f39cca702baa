/*
 * Builds the dialog templates that the framework tests share and implements the recording dialog's
 * longer handlers. RegisterTestTemplates runs in the fixture's constructor, before a test creates
 * any window, and hands the templates to the framework under the identifiers from the header.
 * Tests then create dialogs by identifier, and CRecordingDialog turns the notifications in its
 * message map into log entries and timer records that they compare.
 */
#include "TestTemplates.h"

#include "platform/framework/DialogTemplate.h"

namespace fwtest {

using fw::ControlKind;
using fw::DlgControl;

namespace {

fw::DialogTemplate ControlsDialog()
{
    fw::DialogTemplate t;
    t.id = kControlsDialog;
    t.caption = u"Controls";
    t.cx = 200;
    t.cy = 200;
    DlgControl editCombo = fw::MakeControl(ControlKind::ComboBox, kEditCombo, u"", 80, 4, 60, 60,
                                           CBS_DROPDOWN | WS_VSCROLL);
    // The items are deliberately out of alphabetical order and the style lacks CBS_SORT, so a list
    // that sorted them anyway would be noticed.
    editCombo.items = {u"zulu", u"alpha"};
    DlgControl hidden = fw::MakeControl(ControlKind::PushButton, kHidden, u"Hidden", 4, 150, 40, 12);
    hidden.hidden = true;
    // The order matters for the radio buttons: WS_GROUP on kRadioA opens a group that runs through
    // B and C, and the next WS_GROUP, on kAfterGroup, ends it. Inserting a control there can
    // change which buttons exclude one another.
    t.controls = {
        fw::MakeControl(ControlKind::Edit, kEdit, u"", 4, 4, 60, 12, WS_BORDER | ES_AUTOHSCROLL),
        fw::MakeControl(ControlKind::Edit, kOutput, u"", 4, 20, 120, 40,
                        ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL),
        fw::MakeControl(ControlKind::ComboBox, kSortedList, u"", 130, 20, 60, 60,
                        CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL),
        editCombo,
        fw::MakeControl(ControlKind::PushButton, kGo, u"&Go", 4, 64, 30, 12),
        fw::MakeControl(ControlKind::CheckBox, kCheck, u"Check", 40, 64, 40, 12),
        fw::MakeControl(ControlKind::RadioButton, kRadioA, u"A", 4, 80, 20, 12, WS_GROUP),
        fw::MakeControl(ControlKind::RadioButton, kRadioB, u"B", 30, 80, 20, 12),
        fw::MakeControl(ControlKind::RadioButton, kRadioC, u"C", 56, 80, 20, 12),
        fw::MakeControl(ControlKind::RadioButton, kAfterGroup, u"D", 82, 80, 20, 12, WS_GROUP),
        fw::MakeControl(ControlKind::ListView, kList, u"", 4, 96, 180, 50, LVS_REPORT | WS_BORDER),
        fw::MakeControl(ControlKind::ProgressBar, kBar, u"", 4, 166, 100, 12, WS_BORDER),
        fw::MakeControl(ControlKind::Static, kSunken, u"", 110, 166, 60, 11, SS_SUNKEN),
        hidden,
        fw::MakeControl(ControlKind::PushButton, kDisabled, u"Off", 50, 150, 40, 12, WS_DISABLED),
        fw::MakeControl(ControlKind::Edit, kNumber, u"", 100, 150, 40, 12, WS_BORDER),
    };
    return t;
}

fw::DialogTemplate Plain(UINT id, const char16_t* caption, DWORD style, DWORD exStyle)
{
    fw::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = 150;
    t.cy = 160;
    t.style = style;
    t.exStyle = exStyle;
    return t;
}

fw::DialogTemplate Page(UINT id, const char16_t* caption, int cx, int cy)
{
    // Plain supplies the identifier, caption and styles; its 150 by 160 size is then replaced by
    // the page's own. The caption also serves as the text of the page's tab.
    fw::DialogTemplate t = Plain(id, caption, WS_CHILD, 0);
    t.cx = cx;
    t.cy = cy;
    t.controls = {fw::MakeControl(ControlKind::Edit, kPageEdit, u"", 4, 4, 40, 12, WS_BORDER)};
    return t;
}

} // namespace

void RegisterTestTemplates()
{
    // Undoes a scale that an earlier test set and did not put back, for instance because an
    // assertion ended it early.
    fw::SetScale(1);
    fw::RegisterDialogTemplate(ControlsDialog());
    fw::RegisterDialogTemplate(Plain(kPlainDialog, u"Plain", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0));
    fw::RegisterDialogTemplate(
        Plain(kCaptionOkDialog, u"Main", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CAPTIONOKBTN));
    fw::DialogTemplate picture = Plain(kPictureDialog, u"Picture", WS_POPUP | WS_CAPTION, 0);
    DlgControl bitmap = fw::MakeControl(ControlKind::Picture, kPicture, u"", 10, 10, 40, 40, SS_BITMAP);
    // This names the bitmap by identifier without registering it. A test that wants the picture
    // shown registers kPictureBitmap itself before creating the dialog.
    bitmap.bitmapId = kPictureBitmap;
    picture.controls = {bitmap};
    fw::RegisterDialogTemplate(picture);
    // No page is the largest in both directions: Two is the widest at 140 and Three the tallest at
    // 120, so a sheet sized from a single page would not fit them all.
    fw::RegisterDialogTemplate(Page(kPageOne, u"One", 100, 90));
    fw::RegisterDialogTemplate(Page(kPageTwo, u"Two", 140, 80));
    fw::RegisterDialogTemplate(Page(kPageThree, u"Three", 90, 120));
}

// Controls without an entry here leave no trace in the log; of the radio buttons, kRadioB alone is
// recorded.
BEGIN_MESSAGE_MAP(CRecordingDialog, CDialog)
ON_BN_CLICKED(kGo, OnGo)
ON_BN_CLICKED(kCheck, OnCheck)
ON_BN_CLICKED(kRadioB, OnRadioB)
ON_CBN_SELCHANGE(kSortedList, OnSortedChange)
ON_CBN_EDITCHANGE(kEditCombo, OnComboEdit)
ON_EN_CHANGE(kEdit, OnEditChange)
ON_NOTIFY(NM_DBLCLK, kList, OnListDblClk)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CRecordingDialog::OnListDblClk(NMHDR* header, LRESULT* result)
{
    // A list view sends its double click with an NMITEMACTIVATE, whose first member is the NMHDR,
    // so the pointer can be cast back to reach the row index.
    auto* item = reinterpret_cast<NMITEMACTIVATE*>(header);
    log.push_back("dblclk:" + std::to_string(item->iItem));
    *result = 0;
}

void CRecordingDialog::OnTimer(UINT_PTR id)
{
    // The time is read from the current loop at delivery, which under the fixture is virtual time.
    // That makes the recorded pairs exact and repeatable.
    timers.emplace_back(id, fw::CurrentLoop().Now());
    CDialog::OnTimer(id);
}

void CRecordingDialog::OnDestroy()
{
    log.push_back("destroy");
    CDialog::OnDestroy();
}

} // namespace fwtest
