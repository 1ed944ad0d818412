#include "frontends/web/upload.h"

#include <algorithm>

#include "machine/dos/dos_names.h"

namespace web {

namespace {

// The characters of `part` DOS accepts in a name, upper case.
std::string dos_characters(std::string_view part) {
    std::string kept;
    for (char c : part) {
        const std::string one = machine::dos::host_to_dos_name(std::string_view(&c, 1));
        if (!one.empty()) kept += one;
    }
    return kept;
}

std::string joined(const std::string& base, const std::string& ext) {
    return ext.empty() ? base : base + "." + ext;
}

}  // namespace

UploadName upload_name(std::string_view host_name, uint64_t size,
                       const std::vector<std::string>& taken) {
    const std::string shown(host_name);
    if (size > MAX_UPLOAD_BYTES)
        return {"", shown + " is too large for drive C: (" + std::to_string(size) +
                        " bytes; at most " + std::to_string(MAX_UPLOAD_BYTES) + ")"};
    const auto dot = host_name.rfind('.');
    const bool has_ext = dot != std::string_view::npos && dot > 0;
    std::string base = dos_characters(has_ext ? host_name.substr(0, dot) : host_name);
    std::string ext = has_ext ? dos_characters(host_name.substr(dot + 1)) : "";
    if (base.empty()) return {"", shown + " has no name DOS can use"};
    ext = ext.substr(0, 3);
    const auto is_taken = [&taken](const std::string& name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    std::string name = joined(base.substr(0, 8), ext);
    for (int n = 1; is_taken(name); ++n) {
        const std::string tail = "~" + std::to_string(n);
        if (tail.size() >= 8) return {"", shown + ": every short form of its name is taken"};
        name = joined(base.substr(0, 8 - tail.size()) + tail, ext);
    }
    return {name, ""};
}

}  // namespace web
