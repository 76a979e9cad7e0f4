/*
 * Refuses outputs that would land on guarded paths, and writes files through a temporary one that
 * is renamed over the target. The guard and the writer do not call each other, so a caller has to
 * run check before constructing an OutputFile, whose constructor already touches the disk. Bytes
 * then go through stream(), and only commit() puts them in place.
 */
#include "engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sr {

namespace fs = std::filesystem;

namespace {

// Links are resolved in the part of the path that exists, so an output not yet created can still
// be compared. If that fails, the path is tidied as text alone.
fs::path normal_path(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path).lexically_normal() : p;
}

bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (normal_path(a) == normal_path(b)) return true;
    // Two different paths can still be one file, as with hard links, which only equivalent
    // notices.
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec) && !ec;
}

// The folder must already be normalised, as the entries are. Against /a/b, /a/b/c gives "c" and is
// inside, /a/x gives "../x" and is not; the folder itself gives "." and counts as inside.
bool inside(const fs::path& file, const fs::path& folder) {
    fs::path f = normal_path(file);
    auto rel = f.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

std::string reason() { return std::strerror(errno); }

}  // namespace

void GuardedFiles::add_file(const fs::path& file, std::string what) {
    if (!file.empty()) entries_.push_back({.path = normal_path(file), .what = std::move(what), .folder = false});
}

void GuardedFiles::add_store(const std::string& store_path, std::string what) {
    if (store_path.empty() || store_path == ":memory:") return;
    // Suffixes go after the whole name: save.db also guards save.db-wal and save.db.lock.
    for (const char* side : {"", "-wal", "-shm", "-journal", ".lock"})
        entries_.push_back({.path = normal_path(store_path + side), .what = what, .folder = false});
}

void GuardedFiles::add_folder(const fs::path& folder, std::string what) {
    if (!folder.empty()) entries_.push_back({.path = normal_path(folder), .what = std::move(what), .folder = true});
}

void GuardedFiles::check(const fs::path& output) const {
    for (const Entry& e : entries_) {
        if (e.folder ? inside(output, e.path) : same_file(output, e.path))
            throw OutputError(output.string() + ": will not write over " + e.what + " (" + e.path.string() +
                              "); choose another file");
    }
}

OutputFile::OutputFile(fs::path target) : target_(std::move(target)) {
    if (target_.empty()) throw OutputError("an output needs a file name");
    std::error_code ec;
    fs::file_status status = fs::status(target_, ec);
    if (fs::exists(status) && fs::is_directory(status))
        throw OutputError(target_.string() + ": is a folder, not a file");
    // A rename would swap a device or pipe for a regular file, so these are opened directly.
    in_place_ = fs::exists(status) && !fs::is_regular_file(status);
    if (in_place_) {
        written_ = target_;
        out_.open(written_, std::ios::binary);
        if (!out_) throw OutputError(target_.string() + ": cannot be written: " + reason());
        return;
    }
    // Through a symbolic link the file it names is replaced, and the link stays.
    fs::path real = fs::exists(status) ? fs::canonical(target_, ec) : target_;
    if (ec) real = target_;
    // The temporary file shares the target's folder because rename cannot cross file systems.
    fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
    // Appended, not "." + name: gcc 12 warns a false -Wrestrict on the sum at -O3.
    std::string hidden_name = ".";
    hidden_name += real.filename().string();
    hidden_name += ".tmp-XXXXXX";
    std::string pattern = (folder / hidden_name).string();
    // mkstemp creates the file and fills in the X's within pattern, which from here on holds the
    // real name.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw OutputError(target_.string() + ": cannot be written in " + folder.string() + ": " + reason());
    ::close(fd);
    written_ = pattern;
    target_ = real;
    out_.open(written_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        // Taken before the remove, which may change errno.
        std::string why = reason();
        fs::remove(written_, ec);
        throw OutputError(target_.string() + ": cannot be written: " + why);
    }
}

OutputFile::~OutputFile() {
    if (done_ || in_place_) return;
    out_.close();
    std::error_code ec;
    fs::remove(written_, ec);
}

void OutputFile::commit() {
    if (done_) return;
    // Set before anything can fail: a later call returns at once, and the failure path below
    // removes the temporary file itself.
    done_ = true;
    out_.flush();
    bool ok = static_cast<bool>(out_);
    int error = ok ? 0 : errno;
    out_.close();
    // Closing can fail too, but an earlier flush error is the one kept.
    if (ok && out_.fail()) {
        ok = false;
        error = errno;
    }
    if (!in_place_ && ok) {
        // On disk before it replaces anything: a crash leaves the old file or the new one, whole.
        int fd = ::open(written_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            ok = false;
            error = errno;
        }
        if (fd >= 0) ::close(fd);
        // The mask can only be read by setting it. mkstemp makes files private to their owner, so
        // the usual mode is restored: mask 022 gives 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(written_.c_str(), 0666 & ~mask);
        if (ok && std::rename(written_.c_str(), target_.c_str()) != 0) {
            ok = false;
            error = errno;
        }
    }
    if (!ok) {
        std::error_code ec;
        if (!in_place_) fs::remove(written_, ec);
        throw OutputError(target_.string() +
                          ": cannot be written: " + (error != 0 ? std::strerror(error) : "the write failed") +
                          (in_place_ ? "" : "; the file was left as it was"));
    }
}

void OutputFile::write(const fs::path& target, std::string_view bytes) {
    OutputFile file(target);
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write leaves its mark on the stream, where commit finds it.
    file.commit();
}

}  // namespace sr
