#pragma once
// The 60-byte record of one client in a network-test report:
//
//   0     1                 51   52            56           60
//   +-----+-----------------+----+-------------+------------+
//   | len |  name, 0-padded | 0  | bytes (i32) | flow (i32) |
//   +-----+-----------------+----+-------------+------------+

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace relaynet {

inline constexpr std::size_t kNetTestRecordSize = 60;

std::string BuildNetTestRecord(std::string_view name, std::int32_t bytes, std::int32_t flow);

// The batch size of the next poll round: 5 less when more bytes came in than
// the clients' flow values sum to, 5 more when fewer; kept within 5 to 40.
int NextBatchSize(int batch, std::int64_t received_bytes, std::int64_t flow_sum);

}  // namespace relaynet
