// Dialog templates and small windows shared by the framework's tests.
#pragma once

#include "platform/framework/Afx.h"
#include "platform/framework/VirtualLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fwtest {

// Template identifiers.
constexpr UINT kControlsDialog = 900;
constexpr UINT kPlainDialog = 901;
constexpr UINT kCaptionOkDialog = 902;
constexpr UINT kPictureDialog = 903;
constexpr UINT kPictureBitmap = 77;
constexpr int kPicture = 1200;
constexpr UINT kPageOne = 910;
constexpr UINT kPageTwo = 911;
constexpr UINT kPageThree = 912;

// Controls of kControlsDialog.
constexpr int kEdit = 1000;
constexpr int kOutput = 1001;     // multi-line, read-only, upper case
constexpr int kSortedList = 1002; // drop-down list, sorted
constexpr int kEditCombo = 1003;  // drop-down with edit field, initial items
constexpr int kGo = 1004;
constexpr int kCheck = 1005;
constexpr int kRadioA = 1006; // first of a group of three
constexpr int kRadioB = 1007;
constexpr int kRadioC = 1008;
constexpr int kAfterGroup = 1009;
constexpr int kList = 1010;
constexpr int kBar = 1011;
constexpr int kSunken = 1012;
constexpr int kHidden = 1013;
constexpr int kDisabled = 1014;
constexpr int kNumber = 1015;
constexpr int kPageEdit = 1100;

void RegisterTestTemplates();

// Registers the templates and runs every test on its own virtual clock.
class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() { RegisterTestTemplates(); }
    fw::VirtualLoop loop;
};

// A modeless dialog that records the notifications and timers it receives.
class CRecordingDialog : public CDialog {
public:
    explicit CRecordingDialog(UINT templateId = kControlsDialog) : CDialog(templateId) {}
    ~CRecordingDialog() override { DestroyWindow(); }

    std::vector<std::string> log;
    std::vector<std::pair<UINT_PTR, std::uint64_t>> timers;

protected:
    afx_msg void OnGo() { log.push_back("go"); }
    afx_msg void OnCheck() { log.push_back("check"); }
    afx_msg void OnRadioB() { log.push_back("radioB"); }
    afx_msg void OnSortedChange() { log.push_back("sorted-selchange"); }
    afx_msg void OnComboEdit() { log.push_back("combo-edit"); }
    afx_msg void OnEditChange() { log.push_back("edit-change"); }
    afx_msg void OnListDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

} // namespace fwtest
