#pragma once
// What kWmCopyData carries: a number and a block of bytes, lent by the sender
// for the call. The message is always sent, never posted, with wparam the
// sending window, so a receiver can tell who sent it:
//
//   CopyData notice{1, "Select,{...}"};
//   SendMessage(target, kWmCopyData, myWindow, 0, &notice);

#include <cstdint>
#include <string>

#include "platform/win/payload.h"

namespace crest::win {

struct CopyData final : Payload {
    CopyData() = default;
    CopyData(std::uintptr_t number, std::string block) : data(number), bytes(std::move(block)) {}
    std::uintptr_t data = 0;  // what the sender says the bytes are
    std::string bytes;
};

}  // namespace crest::win
