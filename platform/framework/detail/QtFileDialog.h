// Qt's file-open dialog as the framework shows it: the request's filters as Qt name filters, and the dialog
// built from a request.
#pragma once

#include "platform/framework/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include <memory>

namespace fw::detail {

QStringList QtNameFilters(const std::vector<std::pair<CString, CString>>& filters);
std::unique_ptr<QFileDialog> MakeQtFileDialog(const FileDialogRequest& request);

} // namespace fw::detail
