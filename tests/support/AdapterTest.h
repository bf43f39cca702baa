// The fixture of adapter and page tests: a CCardAdapter on binding "WLAN1" whose miniport is a
// ScriptedMiniport hosted in this process, a temporary registry store, and a prompt recorder.
// The two requests the client library sends when the adapter opens are cleared before each test body.
//
//   class StatusPageTest : public test::AdapterTest {};
//   TEST_F(StatusPageTest, ...) {
//       card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 0);
//       int status = -1;
//       EXPECT_TRUE(adapter->GetConnectStatus(&status));
//       EXPECT_THAT(prompts.texts, IsEmpty());
//   }
#pragma once

#include "adapter/CCardAdapter.h"
#include "platform/win/Prompt.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace test {

inline constexpr char16_t kTestBinding[] = u"WLAN1";

class AdapterTest : public ::testing::Test {
protected:
    AdapterTest();
    ~AdapterTest() override;

    // The text of a driver parameter as stored (REG_SZ up to its null), or nullopt when it is missing.
    static std::optional<std::u16string> StoredText(const char16_t* name,
                                                    const char16_t* key = CWlanAdapter::PARAMETER_KEY);
    static std::optional<StoredValue> StoredValueOf(const char16_t* name,
                                                    const char16_t* key = CWlanAdapter::PARAMETER_KEY);

    TempStore store;
    win::PromptRecorder prompts;
    std::shared_ptr<ScriptedMiniport> card;
    InProcessDriver driver;
    std::unique_ptr<CCardAdapter> adapter;
};

} // namespace test
