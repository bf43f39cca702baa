#include "tests/support/AdapterTest.h"

#include "platform/win/Registry.h"

namespace test {

AdapterTest::AdapterTest()
    : card(std::make_shared<ScriptedMiniport>()),
      driver({{kTestBinding, card}}),
      adapter(std::make_unique<CCardAdapter>(kTestBinding))
{
    card->ClearRequests();
}

AdapterTest::~AdapterTest()
{
    adapter.reset();
}

std::optional<StoredValue> AdapterTest::StoredValueOf(const char16_t* name, const char16_t* key)
{
    return TempStore::Read(key, name);
}

std::optional<std::u16string> AdapterTest::StoredText(const char16_t* name, const char16_t* key)
{
    std::optional<StoredValue> value = StoredValueOf(name, key);
    if (!value || value->type != REG_SZ)
        return std::nullopt;
    std::u16string text;
    for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
        const auto c = static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

} // namespace test
