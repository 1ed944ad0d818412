#pragma once
// Files the user hands to the page (dropped or picked) become files of drive C:. Their names
// are made 8.3 the way DOS users know: characters DOS refuses left out, upper case, the base
// cut to 8 and the extension to 3, and "~1", "~2"... when the name is taken. A file is refused
// with a reason when it is too large or nothing of its name is left.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace web {

inline constexpr uint64_t MAX_UPLOAD_BYTES = 8 * 1024 * 1024;

struct UploadName {
    std::string dos_name;  // empty when refused
    std::string refusal;   // for the user
};

// `taken`: the DOS names drive C: already holds (upper case).
UploadName upload_name(std::string_view host_name, uint64_t size,
                       const std::vector<std::string>& taken);

}  // namespace web
