/*
 * Runs the file dialog as a request and answer exchange. CFileDialog packs its arguments into a
 * FileDialogRequest, with the filter text split into pairs, and DoModal passes it to the installed
 * sink: Qt's dialog, a recorder with prepared answers, or the cancelling default. The sink returns
 * a path or nothing, and DoModal completes a chosen path with the default extension. The name and
 * extension getters work on that stored path.
 */
#include "platform/framework/FileDialog.h"

#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/QtFileDialog.h"
#include "platform/framework/detail/Window.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/win/Paths.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fw {

namespace {

CString Trimmed(CString piece)
{
    piece.Trim();
    return piece;
}

// Qt's patterns need a dot where "*.*" has one, so "*.*" becomes "*": every file, as on the handheld.
QString QtPatterns(const CString& pattern)
{
    // Windows separates patterns with semicolons and Qt with blanks, so "*.bmp; *.*" becomes
    // "*.bmp *".
    QStringList patterns;
    for (const QString& one : detail::ToQString(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = one.trimmed();
        patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    return patterns.join(QLatin1Char(' '));
}

// Qt's own file-open dialog.
class QtFileDialogSink final : public FileDialogSink {
public:
    std::optional<CString> Show(const FileDialogRequest& request) override
    {
        std::unique_ptr<QFileDialog> dialog = detail::MakeQtFileDialog(request);
        // An accepted dialog without a selected file also counts as cancelled, which keeps
        // constFirst off an empty list.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return std::nullopt;
        return detail::FromQString(dialog->selectedFiles().constFirst());
    }
};

// Without a Qt application nobody can answer: the dialog is cancelled.
class CancelSink final : public FileDialogSink {
public:
    std::optional<CString> Show(const FileDialogRequest&) override { return std::nullopt; }
};

// Not owned: an installed sink must stay alive until another one replaces it.
FileDialogSink* g_sink = nullptr;

} // namespace

// Splits at each bar first and pairs the pieces afterwards. "Text|*.txt|All|*.*||" gives the
// pieces "Text", "*.txt", "All", "*.*" and an empty one; the pairs are Text with *.txt and All
// with *.*, and the fifth piece has no partner and is dropped.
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
    // Text after the last bar counts as a piece only when it is not blank, so a filter without the
    // closing bars still keeps its last pattern.
    if (!Trimmed(piece).IsEmpty())
        pieces.push_back(Trimmed(piece));
    std::vector<std::pair<CString, CString>> pairs;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        // A pair with both halves empty ends the list, and whatever follows it is ignored.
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

// The description is what the user reads; Qt filters on the patterns in the parentheses that follow it,
// which the dialog keeps out of sight so that a description naming its patterns shows them once.
QStringList QtNameFilters(const std::vector<std::pair<CString, CString>>& filters)
{
    QStringList names;
    for (const auto& [description, pattern] : filters)
        names << detail::ToQString(description) + QStringLiteral(" (") + QtPatterns(pattern) + QStringLiteral(")");
    return names;
}

std::unique_ptr<QFileDialog> MakeQtFileDialog(const FileDialogRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filters.empty())
        dialog->setNameFilters(QtNameFilters(request.filters));
    const QString start = detail::ToQString(request.fileName);
    // A start name with a wildcard, such as "*.txt", is a pattern and not a file that could be
    // selected.
    if (!start.isEmpty() && !start.contains(QLatin1Char('*')))
        dialog->selectFile(start);
    return dialog;
}

FileDialogSink& QtFileDialogs()
{
    static QtFileDialogSink qt;
    return qt;
}

} // namespace detail

// Recorders can be nested, but must be destroyed in reverse order, because each one puts back the
// sink it found when it was built.
FileDialogRecorder::FileDialogRecorder() : m_previous(SetFileDialogSink(this))
{}

FileDialogRecorder::~FileDialogRecorder()
{
    SetFileDialogSink(m_previous);
}

std::optional<CString> FileDialogRecorder::Show(const FileDialogRequest& request)
{
    // Recorded before the queue is checked, so cancelled requests are kept too.
    requests.push_back(request);
    if (answers.empty())
        return std::nullopt;
    std::optional<CString> answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace fw

namespace {

// A path that cannot be mapped to the host, or a file system error, counts as not existing; the
// error_code overload keeps exists from throwing.
bool Exists(const CString& path)
{
    const std::optional<std::filesystem::path> host = win::MapChosenFilePath(path.view());
    std::error_code error;
    return host && std::filesystem::exists(*host, error);
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd*)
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
    // Cancelling leaves m_path untouched, so the getters still give the path of an earlier
    // successful run.
    if (!chosen || chosen->IsEmpty())
        return IDCANCEL;
    m_path = *chosen;
    // A name typed without an extension gets the default one, unless a file has that very name.
    CString name = GetFileName();
    // With the default "txt", "notes" becomes "notes.txt", while "notes.old" stays. Only the file
    // name is searched for a dot, so one in a folder name does not count.
    if (!m_request.defaultExtension.IsEmpty() && name.Find(u'.') < 0 && !Exists(m_path))
        m_path += CString(u".") + m_request.defaultExtension;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    // Either separator may come last. With neither, both searches give -1 and Mid(0) returns the
    // whole path.
    int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    return m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    // Only the part after the last dot: "a.tar.gz" gives "gz", and a name without a dot gives an
    // empty string.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
