#pragma once
// The one folder a played script's screenshots go into. A script is shared and played by
// people who did not write it, so it names only plain files ending in .png there (see
// screenshot_name_error), and a screenshot never replaces a file this run did not write
// itself: an earlier file of that name, a link, another run's picture are left alone, and the
// screenshot fails saying so. Each picture is written beside its name first and then put in
// place in one step, so that a failed write leaves nothing half done.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace script {

class ShotFolder {
  public:
    explicit ShotFolder(std::filesystem::path folder = ".") : folder_(std::move(folder)) {}

    // Writes the screenshot `name` with `write(path, error)`, which fills a new file at
    // `path`; "" when it is in place, else why not, for the user.
    using Writer = std::function<bool(const std::string& path, std::string& error)>;
    std::string write(const std::string& name, const Writer& write);

    const std::filesystem::path& folder() const { return folder_; }

  private:
    struct Written {
        dev_t device;
        ino_t inode;
    };
    std::filesystem::path folder_;
    std::map<std::string, Written> written_;  // by name: what this run put there
};

}  // namespace script
