/*
 * Links the code that reads and writes to the live CommandFiles through one global pointer, so
 * neither has to be handed the object. With none alive, noting and refusing do nothing and a
 * finished output is committed at once.
 */
#include "tools/files/command_files.h"

#include <sys/stat.h>

#include "tools/files/bad_input.h"
#include "tools/files/output_file.h"

namespace {
CommandFiles* g_current = nullptr;
}

CommandFiles::CommandFiles() { g_current = this; }

CommandFiles::~CommandFiles() {
    // An older object going away must not detach a newer one that has taken the pointer over.
    if (g_current == this) g_current = nullptr;
}

void CommandFiles::commit_all() {
    // Cleared before the commits, so that while they run refuse_replacing_an_input() finds no
    // inputs to compare with.
    if (g_current == this) g_current = nullptr;
    for (OutputFile& file : held_) file.commit();
    held_.clear();
}

void note_input(int fd, const std::string& shown) {
    struct stat st {};
    if (g_current == nullptr || ::fstat(fd, &st) != 0) return;
    g_current->inputs_.push_back({st.st_dev, st.st_ino, shown});
}

void refuse_replacing_an_input(const std::string& shown, dev_t dev, ino_t ino) {
    if (g_current == nullptr) return;
    for (const CommandFiles::Input& in : g_current->inputs_)
        if (in.dev == dev && in.ino == ino)
            throw BadInput(shown, "is " + (in.shown == shown ? std::string("read") : "the same file as " + in.shown + ", read") +
                                      " by this command: an output may not replace an input");
}

void finish_output(OutputFile&& file) {
    if (g_current == nullptr) {
        file.commit();
        return;
    }
    g_current->held_.push_back(std::move(file));
}
