#include "installer/WLAN11B_Insatll.h"

#include "installer/InstallerResources.h"
#include "platform/forms/SysUtils.h"
#include "platform/forms/TApplication.h"
#include "platform/win/DesktopFiles.h"
#include "platform/win/Shell.h"

TForm1* Form1 = nullptr;

namespace {

// The current directory, however long it is.
std::string CurrentDirectory()
{
    for (;;) {
        const DWORD needed = GetCurrentDirectoryA(0, nullptr);
        if (needed == 0)
            return {};
        std::string folder(needed, '\0');
        const DWORD length = GetCurrentDirectoryA(needed, folder.data());
        if (length < needed) {
            folder.resize(length);
            return folder;
        }
        // The directory changed between the two calls and grew: ask again.
    }
}

} // namespace

TForm1::TForm1(forms::TComponent* Owner) : forms::TForm(Owner)
{}

std::string TForm1::FormResourceName() const
{
    return "WLAN11B_Insatll.frm";
}

forms::ResourceTable TForm1::FormResources() const
{
    return InstallerResources();
}

void TForm1::Publish(forms::Publisher& publisher)
{
    publisher.Field("Image1", Image1);
    publisher.Field("Label1", Label1);
    publisher.Field("Label2", Label2);
    publisher.Field("Edit1", Edit1);
    publisher.Field("BitBtn1", BitBtn1);
    publisher.Field("BitBtn2", BitBtn2);
    publisher.Field("BitBtn3", BitBtn3);
    publisher.Event("FormCreate", this, &TForm1::FormCreate);
    publisher.Event("BitBtn1Click", this, &TForm1::BitBtn1Click);
    publisher.Event("BitBtn2Click", this, &TForm1::BitBtn2Click);
    publisher.Event("BitBtn3Click", this, &TForm1::BitBtn3Click);
    publisher.Event("FormClose", this, &TForm1::FormClose);
}

void TForm1::FormCreate(forms::TObject*)
{
    AppMgrPath = "C:\\Program Files\\Microsoft ActiveSync\\CeAppMgr.exe ";
    DriverIni = "\\CVWLAN_11B.ini";
    DriverCab = "\\CVWLAN_11B.CAB";
    UtilityIni = "\\CVWLAN_UI.ini";
    UtilityCab = "\\CVWLAN_UI.CAB";
    TempDir = "C:\\CorvelTmp";
    EnsureTempFolder(TempDir);
    SourceDir = CurrentDirectory();
    // Copies go only into a folder of the user's own, and never onto the packages the user started
    // from: a temporary folder that is the start folder itself holds the user's files, not copies.
    m_copiesAreOurs = win::IsOwnFolder(TempDir.c_str()) && !win::IsSameFile(SourceDir.c_str(), TempDir.c_str());
}

void TForm1::BitBtn1Click(forms::TObject*)
{
    InstallPackage(DriverIni, DriverCab);
}

void TForm1::BitBtn2Click(forms::TObject*)
{
    InstallPackage(UtilityIni, UtilityCab);
}

void TForm1::BitBtn3Click(forms::TObject*)
{
    Close();
}

void TForm1::FormClose(forms::TObject*, forms::TCloseAction&)
{
    if (!m_copiesAreOurs)
        return;
    // The manager may not have read the copies yet; they go all the same.
    DeleteFileA((TempDir + DriverIni).c_str());
    DeleteFileA((TempDir + DriverCab).c_str());
    DeleteFileA((TempDir + UtilityIni).c_str());
    DeleteFileA((TempDir + UtilityCab).c_str());
    Sleep(3);
    RemoveDirectoryA(TempDir.c_str());
}

void TForm1::EnsureTempFolder(const std::string& folder)
{
    if (!forms::DirectoryExists(folder))
        CreateDirectoryA(folder.c_str(), nullptr);
}

void TForm1::CopyPackageFile(const std::string& source, const std::string& target)
{
    if (forms::FileExists(target))
        DeleteFileA(target.c_str());
    if (forms::Application)
        forms::Application->ProcessMessages();
    CopyFileA(source.c_str(), target.c_str(), FALSE);
}

// The file names begin with a backslash and are appended as they are, so a drive root as the start
// folder gives "C:\\CVWLAN_11B.ini", which the desktop reads as "C:\CVWLAN_11B.ini".
void TForm1::InstallPackage(const std::string& ini, const std::string& cab)
{
    if (m_copiesAreOurs) {
        CopyPackageFile(SourceDir + ini, TempDir + ini);
        CopyPackageFile(SourceDir + cab, TempDir + cab);
    }
    const std::string parameters = AppMgrPath + TempDir + ini;
    ShellExecuteA(nullptr, nullptr, "CeAppMgr", parameters.c_str(), nullptr, win::SW_MINIMIZE);
}
