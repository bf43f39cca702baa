// Input files cut short at every length up to 4 KiB, and with bytes flipped at random (fixed seeds): each
// is read or refused with a message that names the file, never a crash; a store that is refused is left
// exactly as it was.
#include "driver/card/Scenario.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<char>;

constexpr std::size_t kMostCut = 4096;
constexpr int kFlipRuns = 200;
// A store opens in milliseconds, not microseconds: it is cut at every length through its 100-byte header
// and a little past it, then at a stride that lands everywhere in a page.
constexpr std::size_t kStoreEveryCut = 128;
constexpr std::size_t kStoreStride = 97;
constexpr int kStoreFlipRuns = 30;

class BadFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/wlan-bad-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // The figures of the run, for the gtest report.
        RecordProperty("files", static_cast<int>(checked_));
        RecordProperty("refused", static_cast<int>(refused_));
        win::CloseRegistry();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = folder_ + "/" + name;
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A sound store with the driver's key and a value in it, as the bytes of its file.
    Bytes SoundStore()
    {
        const std::string path = folder_ + "/sound.db";
        win::SetRegistryPath(path);
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Comm\\WRX50401\\Parms", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const char16_t rate[] = u"15";
        RegSetValueEx(key, u"Rate", 0, REG_SZ, reinterpret_cast<const BYTE*>(rate), sizeof rate);
        RegCloseKey(key);
        win::CloseRegistry();
        return Read(path);
    }

    // The store's verdict on these bytes: a refusal must name the file and leave it untouched.
    void CheckStore(const Bytes& bytes, const std::string& what)
    {
        ++checked_;
        const std::string path = Write("bad.db", bytes);
        win::SetRegistryPath(path);
        std::string refusal = win::CheckRegistryIntegrity();
        if (refusal.empty()) {
            HKEY key = nullptr;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Comm\\WRX50401\\Parms", 0, 0, &key) == ERROR_SUCCESS)
                RegCloseKey(key);
            else if (!win::GetRegistryErrorText().empty())
                refusal = win::GetRegistryErrorText();
        }
        win::CloseRegistry();
        if (!refusal.empty()) {
            ++refused_;
            EXPECT_NE(refusal.find(path), std::string::npos) << what << ": " << refusal;
            EXPECT_EQ(Read(path), bytes) << what << ": a refused store was written";
        }
    }

    void CheckScenario(const Bytes& bytes, const std::string& what)
    {
        ++checked_;
        const std::string path = Write("bad.json", bytes);
        const auto result = driver::LoadScenarioFile(path);
        if (!result.ok()) {
            ++refused_;
            EXPECT_NE(result.error().Message().find("bad.json"), std::string::npos) << what << ": " << result.error().Message();
        }
    }

    std::string folder_;
    std::size_t checked_ = 0;
    std::size_t refused_ = 0;
};

Bytes Flipped(Bytes bytes, std::mt19937& random)
{
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips && !bytes.empty(); ++i)
        bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    return bytes;
}

TEST_F(BadFilesTest, ScenarioCutShortOrFlippedIsReadOrRefusedNamingTheFile)
{
    const std::string_view text = driver::DefaultScenarioText();
    const Bytes sound(text.begin(), text.end());
    for (std::size_t length = 0; length < std::min(sound.size(), kMostCut); ++length)
        CheckScenario(Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length)), "cut at " + std::to_string(length));
    std::mt19937 random(11);
    for (int run = 0; run < kFlipRuns; ++run)
        CheckScenario(Flipped(sound, random), "flip run " + std::to_string(run));
    EXPECT_GT(refused_, 0u) << "every cut of a JSON document but the whole one is refused";
}

TEST_F(BadFilesTest, StoreCutShortOrFlippedIsReadOrRefusedNamingTheFileAndLeftUntouched)
{
    const Bytes sound = SoundStore();
    ASSERT_FALSE(sound.empty());
    for (std::size_t length = 0; length < sound.size(); length += length < kStoreEveryCut ? 1 : kStoreStride)
        CheckStore(Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length)), "cut at " + std::to_string(length));
    std::mt19937 random(13);
    for (int run = 0; run < kStoreFlipRuns; ++run)
        CheckStore(Flipped(sound, random), "flip run " + std::to_string(run));
    EXPECT_GT(refused_, 0u);
}

} // namespace
