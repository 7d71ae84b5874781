#include "engine/services/FileIO.h"

#include "engine/services/DiskSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rs {
namespace {

std::string Errno(const char* what, const std::string& path) {
    return fmt::format("{} '{}': {}", what, path, std::strerror(errno));
}

// Closes the descriptor on every path out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(Errno("cannot write", path));
        }
        done += std::size_t(n);
    }
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        if (errno == ENOENT) throw FileNotFoundError(fmt::format("Could not find file '{}'", path));
        throw std::runtime_error(Errno("cannot open", path));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw std::runtime_error(Errno("cannot stat", path));
    if (!S_ISREG(st.st_mode)) throw std::runtime_error(fmt::format("not a regular file '{}'", path));
    if (std::uint64_t(st.st_size) > maxBytes)
        throw std::runtime_error(fmt::format("file '{}' is too large ({} bytes)", path, st.st_size));
    std::vector<std::uint8_t> out(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(Errno("cannot read", path));
        }
        if (n == 0) break;  // shrank while reading
        done += std::size_t(n);
    }
    out.resize(done);
    return out;
}

void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string tmp = path + ".tmp";
    {
        Fd f(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (f.fd < 0) throw std::runtime_error(Errno("cannot create", tmp));
        WriteAll(f.fd, bytes, tmp);
        // The data must be on disk before the rename publishes it, or a power cut could leave an
        // empty file under the real name.
        if (::fdatasync(f.fd) != 0) throw std::runtime_error(Errno("cannot flush", tmp));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string msg = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        throw std::runtime_error(msg);
    }
    // The directory is not synced: after a power cut the rename may be undone, which leaves the
    // previous whole save — a lost last save, never a torn one — and keeps a save within budget.
    StorageChanged();
}

void StorageChanged() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.rsStorageChanged) Module.rsStorageChanged(); });
#endif
}

std::string MoveAside(const std::string& path) {
    std::string name = path + ".corrupt";
    struct stat st {};
    // A hundred copies of one damaged file say enough; the last is then replaced.
    for (int n = 2; ::lstat(name.c_str(), &st) == 0 && n < 100; ++n) name = fmt::format("{}.corrupt.{}", path, n);
    if (::rename(path.c_str(), name.c_str()) != 0) throw std::runtime_error(Errno("cannot move aside", path));
    return name;
}

void AppendToFile(const std::string& path, const std::vector<std::uint8_t>& bytes, Flush flush) {
    Fd f(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (f.fd < 0) throw std::runtime_error(Errno("cannot open", path));
    WriteAll(f.fd, bytes, path);
    if (flush == Flush::Now) {
        ::fsync(f.fd);
        return;
    }
    DiskSync::Later(std::exchange(f.fd, -1));
}

}  // namespace rs
