// The dialogs' font and look at the user's scale. Private to the framework.
#pragma once

#include <QFont>

namespace fw::detail {

// The dialog font at the current scale.
QFont DialogFont();
// Makes the application's style the dialogs' own (see DialogStyle); once, after the application exists.
void InstallDialogStyle();

} // namespace fw::detail
