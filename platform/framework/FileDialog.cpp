#include "platform/framework/FileDialog.h"

#include "platform/framework/detail/Window.h"

#include <QFileDialog>
#include <QStringList>

#include <algorithm>

namespace fw {

namespace {

CString Trimmed(CString piece)
{
    piece.Trim();
    return piece;
}

QString QtFilter(const std::vector<std::pair<CString, CString>>& filters)
{
    QStringList parts;
    for (const auto& [description, pattern] : filters) {
        QString patterns = detail::ToQString(pattern);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        parts << detail::ToQString(description) + QStringLiteral(" (") + patterns + QStringLiteral(")");
    }
    return parts.join(QStringLiteral(";;"));
}

// Qt's own file-open dialog.
class QtFileDialogSink final : public FileDialogSink {
public:
    std::optional<CString> Show(const FileDialogRequest& request) override
    {
        QString start = detail::ToQString(request.fileName);
        if (start.contains(QLatin1Char('*')))
            start.clear();
        QString path = request.open ? QFileDialog::getOpenFileName(nullptr, QString(), start, QtFilter(request.filters))
                                    : QFileDialog::getSaveFileName(nullptr, QString(), start, QtFilter(request.filters));
        if (path.isEmpty())
            return std::nullopt;
        return detail::FromQString(path);
    }
};

// Without a Qt application nobody can answer: the dialog is cancelled.
class CancelSink final : public FileDialogSink {
public:
    std::optional<CString> Show(const FileDialogRequest&) override { return std::nullopt; }
};

FileDialogSink* g_sink = nullptr;

} // namespace

std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter)
{
    std::vector<CString> pieces;
    CString piece;
    for (char16_t c : filter.view()) {
        if (c == u'|') {
            pieces.push_back(Trimmed(piece));
            piece.Empty();
        } else {
            piece += c;
        }
    }
    if (!Trimmed(piece).IsEmpty())
        pieces.push_back(Trimmed(piece));
    std::vector<std::pair<CString, CString>> pairs;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i].IsEmpty() && pieces[i + 1].IsEmpty())
            break;
        pairs.emplace_back(pieces[i], pieces[i + 1]);
    }
    return pairs;
}

FileDialogSink* SetFileDialogSink(FileDialogSink* sink)
{
    FileDialogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

FileDialogSink* GetFileDialogSink()
{
    static CancelSink cancel;
    return g_sink ? g_sink : &cancel;
}

namespace detail {

FileDialogSink& QtFileDialogs()
{
    static QtFileDialogSink qt;
    return qt;
}

} // namespace detail

FileDialogRecorder::FileDialogRecorder() : m_previous(SetFileDialogSink(this)) {}

FileDialogRecorder::~FileDialogRecorder()
{
    SetFileDialogSink(m_previous);
}

std::optional<CString> FileDialogRecorder::Show(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty())
        return std::nullopt;
    std::optional<CString> answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace fw

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd*)
{
    m_request.open = openFileDialog != FALSE;
    m_request.defaultExtension = CString(defaultExtension);
    m_request.fileName = CString(fileName);
    m_request.flags = flags;
    m_request.filters = fw::ParseFileFilter(CString(filter));
}

INT_PTR CFileDialog::DoModal()
{
    std::optional<CString> chosen = fw::GetFileDialogSink()->Show(m_request);
    if (!chosen || chosen->IsEmpty())
        return IDCANCEL;
    m_path = *chosen;
    // A name typed without an extension gets the default one.
    CString name = GetFileName();
    if (!m_request.defaultExtension.IsEmpty() && name.Find(u'.') < 0)
        m_path += CString(u".") + m_request.defaultExtension;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    return m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
