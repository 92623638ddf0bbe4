/*
 * Decodes login server texts by calling a method of a COM component through its dispatch
 * interface. CreateLoginServerDecoder wraps the created object, and the wrapper's Decode passes
 * each text on to DecodeLoginServer, which makes the call.
 */
#include "webservices/login_server_decoder.h"

#include <glog/logging.h>

#include "platform/com/runtime.h"

namespace lectern {
namespace {

// The decoder component, reached through its dispatch interface.
class ComLoginServerDecoder : public LoginServerDecoder {
  public:
    explicit ComLoginServerDecoder(std::shared_ptr<crest::com::DispatchObject> object)
        : object_(std::move(object)) {}

    std::optional<std::string> Decode(const std::string& encoded) override {
        return DecodeLoginServer(*object_, encoded);
    }

  private:
    // Keeps the component referenced for as long as the decoder exists; Decode dereferences it
    // without a test, which relies on the null check in CreateLoginServerDecoder.
    std::shared_ptr<crest::com::DispatchObject> object_;
};

}  // namespace

std::unique_ptr<LoginServerDecoder> CreateLoginServerDecoder() {
    auto created = crest::com::CreateObject(kLoginServerDecoderProgId);
    if (!created || !created.value()) return nullptr;
    return std::make_unique<ComLoginServerDecoder>(std::move(created.value()));
}

std::optional<std::string> DecodeLoginServer(crest::com::DispatchObject& driver,
                                             const std::string& encoded) {
    crest::com::Args args{crest::com::Variant::String(encoded)};
    crest::com::Variant result;
    crest::com::Error error;
    const crest::com::HResult hr = driver.Invoke(
        kDecodeLoginServerDispId, crest::com::InvokeKind::kMethod, args, &result, &error);
    if (crest::com::Failed(hr)) {
        LOG(ERROR) << "DecodeLoginServer: " << crest::com::HResultName(hr) << " " << error.text;
        return std::nullopt;
    }
    // The flag separates a result that cannot be turned into text, which gives nullopt, from one
    // that is merely empty.
    bool ok = false;
    std::string text = result.ToString(&ok);
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace lectern
