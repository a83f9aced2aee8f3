// A folder brim works in (unpack's destination, pack's source, the cache, the DOS run folder, the
// folder of any output), held by its descriptor. Everything under it is reached from that
// descriptor part by part with no link followed at any depth: openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS where the kernel has it, else a walk of openat(O_NOFOLLOW). A subfolder is
// made with mkdirat and opened the same way. A folder swapped for a link during the work is
// refused at its next open; one already open is read through the descriptor brim holds.
//
// The path of the folder itself is taken as the user gave it: a link the user names on the
// command line is the user's choice. What lies inside is never followed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Folder {
public:
    // The folder at `path` as given; throws BadInput naming it.
    static Folder open(const std::string& path);
    // The same, made first (with its parents, as the path names them) when it is missing.
    static Folder make(const std::string& path);
    // The folder a file the user names for writing lies in (its parent as given, "." for a bare
    // name); throws BadInput naming the file and the first part that is missing or no folder.
    static Folder for_output(const std::string& path);

    Folder() = default;  // none yet
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    int fd() const { return fd_; }
    // How messages show the folder, and a name beneath it.
    const std::string& path() const { return path_; }
    std::string shown(std::string_view name) const;

    // Opens `name` (parts split by '/', no "..", no part a link) beneath the folder with `flags`
    // (O_CREAT takes `mode`). Returns the descriptor, or -1 with errno: ELOOP for a link at any
    // part, EXDEV for a name that climbs out.
    int open_beneath(std::string_view name, int flags, mode_t mode = 0) const;
    // The subfolder `name` beneath this one, made first (each part with mkdirat, `mode` less the
    // umask) when `make`; throws BadInput naming it when it is missing, a link or no folder.
    Folder sub(std::string_view name, bool make = false, mode_t mode = 0777) const;

private:
    Folder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// Whether open_beneath may use openat2 (the walk is used where the kernel lacks it); tests turn it
// off to hold the walk to the same rules.
void use_openat2(bool allowed);

using FolderRef = std::shared_ptr<const Folder>;

// A file a command reads or writes: a name beneath a folder brim works in, or (no folder) a path
// the user named, taken as given.
struct FolderFile {
    std::shared_ptr<const Folder> folder;
    std::string name;

    FolderFile(std::shared_ptr<const Folder> in, std::string beneath) : folder(std::move(in)), name(std::move(beneath)) {}
    FolderFile(std::string path) : name(std::move(path)) {}
    FolderFile(const char* path) : name(path) {}
    FolderFile(const std::filesystem::path& path) : name(path.string()) {}

    std::string shown() const { return folder ? folder->shown(name) : name; }
    // A file beside this one (in the same folder, or beside the user's path).
    FolderFile beside(const std::string& other) const;
};
