// Boardlink's functions, bound by name at their first call.

#include "bound_library.h"
#include "hubcast/boardlink_api.h"

namespace hubcast {
namespace {

// Making this object loads nothing. Each call goes through library_, which loads the file and
// finds the export when first needed, so a missing file or export shows up as a RunError from the
// call itself.
class BoundBoardlink final : public BoardlinkApi {
  public:
    explicit BoundBoardlink(std::string library) : library_(std::move(library)) {}

    std::int16_t InitmyDll(const char* group, std::int32_t port, BoardlinkCallback callback,
                           std::int16_t* result) override {
        using Fn = std::int16_t(const char*, std::int32_t, BoardlinkCallback, std::int16_t*);
        // The lookup is by name alone and the cast is unchecked, so Fn must match the library's
        // real signature exactly.
        return library_.As<Fn>("InitmyDll")(group, port, callback, result);
    }
    std::int16_t SendMyData(const char* text) override {
        return library_.As<std::int16_t(const char*)>("SendMyData")(text);
    }
    void EXITINIT() override { library_.As<void()>("EXITINIT")(); }

  private:
    BoundLibrary library_;
};

}  // namespace

std::unique_ptr<BoardlinkApi> BindBoardlink(std::string library) {
    return std::make_unique<BoundBoardlink>(std::move(library));
}

}  // namespace hubcast
