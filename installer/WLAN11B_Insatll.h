// The installer's form: a button per package copies the package from the folder the program started in
// to a temporary folder and starts the application manager on the copy; closing removes the copies.
#pragma once

#include "platform/forms/TBitBtn.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TImage.h"
#include "platform/forms/TLabel.h"

#include <string>

class TForm1 : public forms::TForm {
public:
    explicit TForm1(forms::TComponent* Owner);

    static std::string StaticClassName() { return "TForm1"; }
    std::string ClassName() const override { return StaticClassName(); }

    forms::TImage* Image1 = nullptr;
    forms::TLabel* Label1 = nullptr;
    forms::TLabel* Label2 = nullptr;
    forms::TEdit* Edit1 = nullptr;
    forms::TBitBtn* BitBtn1 = nullptr;
    forms::TBitBtn* BitBtn2 = nullptr;
    forms::TBitBtn* BitBtn3 = nullptr;

    void FormCreate(forms::TObject* Sender);
    void BitBtn1Click(forms::TObject* Sender);
    void BitBtn2Click(forms::TObject* Sender);
    void BitBtn3Click(forms::TObject* Sender);
    void FormClose(forms::TObject* Sender, forms::TCloseAction& Action);

    void EnsureTempFolder(const std::string& folder);
    void CopyPackageFile(const std::string& source, const std::string& target);

    std::string AppMgrPath;
    std::string UtilityIni;
    std::string UtilityCab;
    std::string DriverIni;
    std::string DriverCab;
    std::string TempDir;
    // The folder the program started in. It may be as long as the desktop allows.
    std::string SourceDir;

protected:
    std::string FormResourceName() const override;
    forms::ResourceTable FormResources() const override;
    void Publish(forms::Publisher& publisher) override;

private:
    void InstallPackage(const std::string& ini, const std::string& cab);

    // Whether the temporary folder may receive copies and have them deleted; set by FormCreate.
    bool m_copiesAreOurs = false;
};

extern TForm1* Form1;
