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

std::optional<StoredValue> AdapterTest::StoredValueOf(const char16_t* name)
{
    return TempStore::Read(CWlanAdapter::PARAMETER_KEY, name);
}

std::optional<std::u16string> AdapterTest::StoredText(const char16_t* name)
{
    std::optional<StoredValue> value = StoredValueOf(name);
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
