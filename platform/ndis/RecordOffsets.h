// Where the fields of the OIDs' records sit (the records' lengths are in Oids.h). The adapter builds and
// reads these records and the simulated card answers them, both naming every field from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ndis {

// ---- Register and EEPROM requests: byte 0 the operation ---------------------------------------------
constexpr std::uint8_t REGISTER_WRITE = 0;
constexpr std::uint8_t REGISTER_READ = 1;
// MAC register request: operation, 3 pad, u32 address, u32 value.
constexpr std::size_t MCR_ADDRESS_AT = 4;
constexpr std::size_t MCR_VALUE_AT = 8;
// Auxiliary register request: address, 3 pad, u32 value.
constexpr std::size_t AUX_VALUE_AT = 4;
// EEPROM request: operation, target (the EEPROM's size or one word), word index, pad, u16 data.
constexpr std::uint8_t EEPROM_TARGET_SIZE = 0;
constexpr std::uint8_t EEPROM_TARGET_WORD = 1;
constexpr std::size_t EEPROM_DATA_AT = 4;

// ---- NDIS_802_11_CONFIGURATION (CONFIGURATION_LENGTH bytes) -----------------------------------------
// u32 length, u32 beacon period, u32 ATIM window, u32 frequency in kHz, then the frequency-hopping
// record, which starts with its own u32 length.
constexpr std::size_t CONFIG_BEACON_AT = 4;
constexpr std::size_t CONFIG_ATIM_AT = 8;
constexpr std::size_t CONFIG_FREQUENCY_AT = 12;
constexpr std::size_t CONFIG_HOPPING_AT = 16;
constexpr std::uint32_t CONFIG_HOPPING_LENGTH = 16;

// ---- NDIS_802_11_STATISTICS (STATISTICS_LENGTH bytes) -------------------------------------------------
// u32 length, 4 pad, then twelve u64 counters.
constexpr std::size_t STATISTICS_COUNTERS_AT = 8;
constexpr std::size_t STATISTICS_COUNTER_COUNT = 12;
constexpr std::size_t StatisticsCounterAt(std::size_t counter) { return STATISTICS_COUNTERS_AT + 8 * counter; }

// ---- Key block (KEY_BLOCK_LENGTH bytes): 16 key bytes, then the mode (0 write, 1 read back) -------
constexpr std::size_t KEY_DATA_LENGTH = 16;
constexpr std::size_t KEY_MODE_AT = KEY_DATA_LENGTH;

// ---- Indexed records: a request of zeros after the index, with this marker, selects a record to read ---
constexpr std::size_t INDEXED_READ_MARKER_AT = 9;
constexpr std::uint8_t INDEXED_READ_MARKER = 0xFF;

// ---- Frame block (FRAME_BLOCK_LENGTH bytes): the two control words after the data -------------------
constexpr std::size_t FRAME_WORD2_AT = 2352;
constexpr std::size_t FRAME_WORD1_AT = 2356;

} // namespace ndis
