/*
 * Builds the fixed-size record of a network test and picks the size of the next batch.
 */
#include "relaynet/test_record.h"

#include <algorithm>
#include <cstring>

#include "relaynet/registration_name.h"

namespace relaynet {
namespace {

void WriteI32(std::string& out, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BuildNetTestRecord(std::string_view name, std::int32_t bytes, std::int32_t flow) {
    std::string record(kNetTestRecordSize, '\0');
    const std::size_t length = std::min(name.size(), kMaxStoredName);
    // Byte 0 holds the length of the cut name, which follows from byte 1; the two numbers are
    // little-endian at 52 and 56.
    record[0] = static_cast<char>(length);
    std::memcpy(record.data() + 1, name.data(), length);
    WriteI32(record, 52, bytes);
    WriteI32(record, 56, flow);
    return record;
}

int NextBatchSize(int batch, std::int64_t received_bytes, std::int64_t flow_sum) {
    // Steps of five stay within 5 to 40, so 10 can drop to 5, but 8 stays 8.
    if (received_bytes > flow_sum && batch - 5 >= 5) return batch - 5;
    if (received_bytes < flow_sum && batch + 5 <= 40) return batch + 5;
    return batch;
}

}  // namespace relaynet
