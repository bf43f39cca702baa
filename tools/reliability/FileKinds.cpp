#include "tools/reliability/FileKinds.h"

#include "adapter/EepromOperations.h"
#include "driver/card/Scenario.h"
#include "installer/InstallerResources.h"
#include "installer/WLAN11B_Insatll.h"
#include "platform/forms/TApplication.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/Paths.h"
#include "platform/win/Prompt.h"
#include "platform/win/Registry.h"
#include "programs/corvel/Script.h"
#include "programs/wlanutil/Script.h"
#include "tools/ceappmgr/Manager.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace reliability {

namespace {

constexpr char kFormResource[] = "WLAN11B_Insatll.frm";
constexpr char kIniName[] = "CVWLAN_11B.ini";
constexpr char kCabName[] = "CVWLAN_11B.CAB";

// The name after CabFiles has to stay equal to kCabName, the name under which the cabinet is
// written beside this file.
constexpr std::string_view kSoundIni = "[CEAppManager]\r\nVersion = 1.0\r\nComponent = CVWLAN_11B\r\n\r\n"
                                       "[CVWLAN_11B]\r\nDescription = SDIO 11B Wireless Card driver\r\n"
                                       "CabFiles = CVWLAN_11B.CAB\r\n";

// A cabinet as gcab makes it, holding a.inf and README.txt.
constexpr std::array<unsigned char, 126> kSoundCab =
    {0x4d, 0x53, 0x43, 0x46, 0x00, 0x00, 0x00, 0x00, 0x7e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x5d, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x8e, 0x5d, 0xbd, 0x33, 0x20, 0x00, 0x61, 0x2e, 0x69, 0x6e, 0x66, 0x00, 0x08, 0x00, 0x00, 0x00, 0x11, 0x00,
     0x00, 0x00, 0x00, 0x00, 0x8e, 0x5d, 0xbd, 0x33, 0x20, 0x00, 0x52, 0x45, 0x41, 0x44, 0x4d, 0x45, 0x2e, 0x74,
     0x78, 0x74, 0x00, 0x57, 0x0c, 0x57, 0x0d, 0x19, 0x00, 0x19, 0x00, 0x44, 0x72, 0x69, 0x76, 0x65, 0x72, 0x20,
     0x73, 0x65, 0x74, 0x74, 0x69, 0x6e, 0x67, 0x73, 0x0d, 0x0a, 0x72, 0x65, 0x61, 0x64, 0x6d, 0x65, 0x0d, 0x0a};

// Every step kind of each script.
constexpr std::string_view kSoundWlanutilScript = "# every step\nwait 100\ntab 2\nclick 1001\nchoose 1000 1\n"
                                                  "type 1012 abc # text\nfile /tmp/words.txt\nfile cancel\n"
                                                  "card remove\ncard insert\nclick ok\ndump\nshot a.png\n";
// These lines end in CRLF and those of the wlanutil script in LF, so the sound examples cover both
// endings.
constexpr std::string_view kSoundCorvelScript = "# install both packages\r\nclick BitBtn1\r\nwait 100\r\nclick BitBtn2 "
                                                "# utility\r\ndump\r\nshot /tmp/form.png\r\nclose\r\n";

Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Binary mode keeps the bytes and their line ends as given, and trunc replaces an earlier file of
// that name. The stream is a temporary, so the file is closed before the function returns and a
// reader can open it at once.
void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The counterpart of a default Reading{}, which the readers here return for a file that was
// accepted.
Reading RefusedWith(std::string message)
{
    return {true, std::move(message)};
}

// A store holding the driver's key with a value in it, as the bytes of its file.
Bytes SoundStore(const fs::path& scratch)
{
    const fs::path path = scratch / "sound.db";
    win::SetRegistryPath(path.string());
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, ndis::parameter::KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        const char16_t rate[] = u"15";
        RegSetValueEx(key, ndis::parameter::RATE, 0, REG_SZ, reinterpret_cast<const BYTE*>(rate), sizeof rate);
        RegCloseKey(key);
    }
    win::CloseRegistry();
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The store as the driver opens it: the integrity check, then the driver's key.
Reading ReadStore(const fs::path& file)
{
    win::SetRegistryPath(file.string());
    std::string refusal = win::CheckRegistryIntegrity();
    if (refusal.empty()) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, ndis::parameter::KEY, 0, 0, &key) == ERROR_SUCCESS)
            RegCloseKey(key);
        else
            refusal = win::GetRegistryErrorText();
    }
    win::CloseRegistry();
    return {!refusal.empty(), refusal};
}

Reading ReadScenario(const fs::path& file)
{
    const auto scenario = driver::LoadScenarioFile(file.string());
    return scenario.ok() ? Reading{} : RefusedWith(scenario.error().Message());
}

// The EEPROM page's message boxes, kept instead of shown.
class KeptPrompts final : public win::PromptSink {
public:
    // Answers OK, so the code that shows the box carries on as if the user had dismissed it. Boxes
    // add up, one line each, and the caption is dropped.
    int Show(const CString& text, const CString&, UINT) override
    {
        shown += text.ToUtf8() + "\n";
        return IDOK;
    }
    std::string shown;
};

// Words in the layout of a dump without its labels: eight a line, 256 in all.
Bytes SoundEepromWords()
{
    std::string text;
    // Multiplying by 0x0101 puts the word's number in both bytes and the xor scatters it: word 0
    // is 5aa5, word 1 is 5ba4, word 255 is a55a. All 256 differ and fit in four digits. Every
    // eighth word ends its line, which makes 32 lines.
    for (unsigned word = 0; word < 256; ++word) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", (word * 0x0101u) ^ 0x5aa5u);
        text += hex;
        text += word % 8 == 7 ? "\r\n" : " ";
    }
    return BytesOf(text);
}

// "From file" of the EEPROM page.
Reading ReadEepromWords(const fs::path& file)
{
    KeptPrompts prompts;
    win::PromptSink* const previous = win::SetPromptSink(&prompts);
    std::array<WORD, adapter::WORD_BUFFER_ENTRIES> buffer{};
    int count = 0;
    const BOOL loaded = adapter::LoadWordsFromFile(CString::FromUtf8(file.string()), buffer, &count);
    win::SetPromptSink(previous);
    return {!loaded, prompts.shown};
}

// The installer's form with its description read from the bad file, the rest of its resources its own.
class FormFromFile final : public TForm1 {
public:
    // The table is a copy of the form's own, with one entry pointed at m_description. That span
    // owns nothing, so the bytes have to stay in this object, unchanged, for as long as the table
    // is used. While the base constructor runs, virtual calls do not reach this class yet; the
    // replaced description counts only for calls made afterwards.
    explicit FormFromFile(Bytes description) : TForm1(nullptr), m_description(std::move(description))
    {
        const forms::ResourceTable own = TForm1::FormResources();
        m_table.assign(own.begin(), own.end());
        for (forms::ResourceEntry& entry : m_table) {
            if (entry.name == kFormResource)
                entry.bytes = std::span(reinterpret_cast<const std::uint8_t*>(m_description.data()),
                                        m_description.size());
        }
    }

protected:
    forms::ResourceTable FormResources() const override { return m_table; }

private:
    Bytes m_description;
    std::vector<forms::ResourceEntry> m_table;
};

// Gives empty bytes if the installer has no such resource.
Bytes SoundFormDescription()
{
    const auto description = forms::FindResource(InstallerResources(), kFormResource);
    return description ? Bytes(description->begin(), description->end()) : Bytes();
}

// corvel's start: the application, then the form; what reaches the program's entry is shown as corvel
// shows it when headless.
// One application for the process, as corvel has, kept to its end; its forms are made and dropped one by one.
forms::TApplication& Application()
{
    // The lambda runs on the first call only, so Initialize() happens once however many
    // descriptions are read. The object is never deleted, so its destructor does not run at exit.
    static forms::TApplication* const application = [] {
        auto* made = new forms::TApplication;
        made->Initialize({true, "Corvel"});
        return made;
    }();
    return *application;
}

Reading ReadFormDescription(const fs::path& file)
{
    // Called for its effect: the application has to exist before a form is made.
    Application();
    std::ifstream in(file, std::ios::binary);
    auto form = std::make_unique<FormFromFile>(
        Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // A bad description shows itself as an exception from InitializeForm(). The prefix makes the
    // message the line that corvel prints.
    try {
        form->InitializeForm();
    } catch (const std::exception& error) {
        return RefusedWith(std::string("corvel: ") + error.what());
    }
    return {};
}

// The application manager given the INI file, as corvel starts it.
Reading ReadPackage(const fs::path& ini)
{
    // A status other than 0 is a refusal. The report is handed on in both cases, so a message
    // alone does not mean that the file was refused.
    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest({ini.string()});
    return {outcome.status != 0, outcome.report};
}

template <typename Script>
Reading ReadScript(const fs::path& file, const char* program, base::Result<Script> (*read)(const std::string&))
{
    const base::Result<Script> script = read(file.string());
    return script.ok() ? Reading{} : RefusedWith(std::string(program) + ": " + script.error().Message());
}

} // namespace

// Each entry gives, in order, the kind's name, the file name to use, the sound bytes, the step
// that readies the folder (empty if none is needed) and the reader. The sound examples are made
// during this call, and the one for the store writes sound.db into scratch and changes the
// registry path.
std::vector<FileKind> InputFileKinds(const fs::path& scratch)
{
    std::vector<FileKind> kinds;
    kinds.push_back({"scenario", "bad.json", BytesOf(driver::DefaultScenarioText()), {}, ReadScenario});
    kinds.push_back({"store", "bad.db", SoundStore(scratch), {}, ReadStore});
    kinds.push_back({"eeprom-words", "words.txt", SoundEepromWords(), {}, ReadEepromWords});
    kinds.push_back({"form-description", kFormResource, SoundFormDescription(),
                     [](const fs::path& folder) { win::SetDesktopDriveFolder(folder); }, ReadFormDescription});
    // The INI needs its cabinet beside it: with a sound one there, a refusal comes from the INI
    // under test and not from a missing file. The cab entry below does the same the other way
    // round.
    kinds.push_back(
        {"ini", kIniName, BytesOf(kSoundIni),
         [](const fs::path& folder) { WriteFile(folder / kCabName, Bytes(kSoundCab.begin(), kSoundCab.end())); },
         ReadPackage});
    kinds.push_back({"cab", kCabName, Bytes(kSoundCab.begin(), kSoundCab.end()),
                     [](const fs::path& folder) { WriteFile(folder / kIniName, BytesOf(kSoundIni)); },
                     [](const fs::path& cab) { return ReadPackage(cab.parent_path() / kIniName); }});
    kinds.push_back({"wlanutil-script", "bad.script", BytesOf(kSoundWlanutilScript), {}, [](const fs::path& file) {
                         return ReadScript(file, "wlanutil", &wlanutil::ReadScriptFile);
                     }});
    kinds.push_back({"corvel-script", "bad.script", BytesOf(kSoundCorvelScript), {}, [](const fs::path& file) {
                         return ReadScript(file, "corvel", &corvel::ReadScriptFile);
                     }});
    return kinds;
}

} // namespace reliability
