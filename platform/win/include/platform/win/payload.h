#pragma once
// Heap data carried by a posted message, or borrowed by a sent one.
//
// A posted payload is a std::unique_ptr<Payload>: whoever holds it owns it,
// and its virtual destructor is its deleter. Posting moves it to the receiver,
// who frees it (the layer frees it after the handler unless the handler took
// it); a post that fails hands it back in PostResult. So a payload is freed
// exactly once whatever happens, with no manual delete anywhere.
//
//   auto result = PostMessage(hwnd, kMyMsg, 0, 0, MakePayload<std::string>("T|Close"));
//   // on failure result.payload still holds the text; it is freed with result.
//
//   Lresult Handle(Message& m) override {
//       if (auto* text = m.Data<std::string>()) Use(*text);
//       return 0;  // the payload is freed after this returns
//   }

#include <memory>
#include <type_traits>
#include <utility>

namespace crest::win {

// Base of every payload. Derive a record from it, or box any value with
// MakePayload<T>.
class Payload {
  public:
    virtual ~Payload() = default;
};

// A value of any type as a payload.
template <class T>
class Boxed final : public Payload {
  public:
    template <class... Args>
    explicit Boxed(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
};

template <class T, class... Args>
std::unique_ptr<Payload> MakePayload(Args&&... args) {
    if constexpr (std::is_base_of_v<Payload, T>) {
        return std::make_unique<T>(std::forward<Args>(args)...);
    } else {
        return std::make_unique<Boxed<T>>(std::forward<Args>(args)...);
    }
}

// The value of a payload as T: a Payload subclass T itself, or the value of a
// Boxed<T>. nullptr when the payload is absent or of another type.
template <class T>
T* PayloadAs(Payload* payload) {
    if (payload == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Payload, T>) {
        return dynamic_cast<T*>(payload);
    } else {
        auto* boxed = dynamic_cast<Boxed<T>*>(payload);
        return boxed == nullptr ? nullptr : &boxed->value;
    }
}

}  // namespace crest::win
