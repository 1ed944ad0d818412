#pragma once
// One desktop a user (and one for each --instance NAME): a desktop holds an exclusive lock on
// a file beside its print socket, in the user's private runtime folder, for as long as it
// runs, with its process id in it. A second desktop finds the lock taken and is refused
// before it starts anything; the lock goes with the process, however it ends.
#include <filesystem>
#include <memory>
#include <string>

namespace print_service {

class DesktopLock {
  public:
    // Takes the lock for the desktop whose print socket is `socket`; null with the reason in
    // `refusal` when another desktop holds it (or the folder is not the user's own).
    static std::unique_ptr<DesktopLock> take(const std::filesystem::path& socket,
                                             const std::string& instance, std::string& refusal);
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

  private:
    explicit DesktopLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace print_service
