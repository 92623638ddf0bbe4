/*
 * Loads and stores the two camera settings in an ini file, opening it afresh on each call, so
 * nothing is cached between reads.
 */
#include "dorided/param_file.h"

#include "platform/proc/folders.h"
#include "platform/text/profile.h"

namespace crest::booth {
namespace {
constexpr const char* kSection = "ParamSet";
}  // namespace

std::string ParamFile::DefaultPath() { return proc::DataFolder() + "/param.ini"; }

BoothParams ParamFile::Read() const {
    const auto file = text::ProfileFile::Load(path_);
    BoothParams params;
    if (!file) return params;
    // The limit counts UTF-16 units, not bytes, so 259 Chinese characters fit although they take
    // 777 bytes in UTF-8.
    params.device =
        text::CutToUtf16Units(file->Get(kSection, "CurrentDev").value_or(""), kValueLimit);
    params.ratio =
        text::CutToUtf16Units(file->Get(kSection, "CurrentRatio").value_or(""), kValueLimit);
    return params;
}

// The size is written only after the camera succeeded, so *error describes the first failure.
bool ParamFile::Write(const BoothParams& params, std::string* error) const {
    return text::WriteProfileString(path_, kSection, "CurrentDev", params.device, error) &&
           text::WriteProfileString(path_, kSection, "CurrentRatio", params.ratio, error);
}

}  // namespace crest::booth
