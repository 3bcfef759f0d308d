// Mounts a filesystem of a few kilobytes over a folder, in a mount namespace of its own, and keeps
// it until its standard input closes, so that tests can meet a full disk. Prints "mounted" once
// the folder is the small filesystem, which the test reaches through /proc/<pid>/root; prints why
// and ends with 1 when this machine does not let it mount.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

// Without the right to mount, as without root, a user namespace of our own gives it; the ids map
// to themselves, so that the files the test writes there are its own.
bool enterOwnNamespaces() {
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0)
        return true;
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1") &&
           writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1");
}

int fail(const char* step) {
    std::printf("cannot %s: %s\n", step, std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER KILOBYTES\n", argv[0]);
        return 2;
    }
    if (!enterOwnNamespaces())
        return fail("enter a mount namespace");
    // Nothing mounted here may show in the test's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("make the mounts private");
    const std::string options = "size=" + std::string(argv[2]) + "k,mode=0700";
    if (::mount("tmpfs", argv[1], "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return fail("mount a tmpfs");
    std::printf("mounted\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
