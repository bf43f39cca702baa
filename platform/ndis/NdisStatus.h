// NDIS completion status codes that cross the protocol driver.
#pragma once

#include <cstdint>

namespace ndis {

constexpr std::uint32_t NDIS_STATUS_SUCCESS = 0x00000000;
constexpr std::uint32_t NDIS_STATUS_PENDING = 0x00000103;
constexpr std::uint32_t NDIS_STATUS_FAILURE = 0xC0000001;
constexpr std::uint32_t NDIS_STATUS_RESOURCES = 0xC000009A;
constexpr std::uint32_t NDIS_STATUS_NOT_SUPPORTED = 0xC00000BB;
constexpr std::uint32_t NDIS_STATUS_ADAPTER_REMOVED = 0xC0010018;
constexpr std::uint32_t NDIS_STATUS_INVALID_LENGTH = 0xC0010014;
constexpr std::uint32_t NDIS_STATUS_BUFFER_TOO_SHORT = 0xC0010016;
constexpr std::uint32_t NDIS_STATUS_INVALID_DATA = 0xC0010015;
constexpr std::uint32_t NDIS_STATUS_INVALID_OID = 0xC0010017;
constexpr std::uint32_t NDIS_STATUS_ADAPTER_NOT_READY = 0xC0010011;
constexpr std::uint32_t NDIS_STATUS_REQUEST_ABORTED = 0xC001000C;

// Request types of a request record.
constexpr std::uint32_t NDIS_REQUEST_QUERY = 0;
constexpr std::uint32_t NDIS_REQUEST_SET = 1;

} // namespace ndis
