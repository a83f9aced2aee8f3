// One command's files, for the commands that read and write many (archive unpack and pack).
// While a CommandFiles lives, every file read through the one way in is noted and no OutputFile
// may replace one of them, by device and inode (inside one command no output is an input); and
// the files finished with finish_output() are held and put in place together by commit_all(), so
// a command refused part way leaves nothing written.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class OutputFile;

class CommandFiles {
public:
    CommandFiles();
    ~CommandFiles();  // what is still held is given up
    CommandFiles(const CommandFiles&) = delete;
    CommandFiles& operator=(const CommandFiles&) = delete;

    // Puts every held file in place; throws BadInput naming the first that cannot be.
    void commit_all();

private:
    struct Input {
        dev_t dev;
        ino_t ino;
        std::string shown;
    };
    std::vector<Input> inputs_;
    std::vector<OutputFile> held_;

    friend void note_input(int fd, const std::string& shown);
    friend void refuse_replacing_an_input(const std::string& shown, dev_t dev, ino_t ino);
    friend void finish_output(OutputFile&& file);
};

// Called by the one way in for each file it opens.
void note_input(int fd, const std::string& shown);
// Called by OutputFile for the file it would replace; throws BadInput naming both.
void refuse_replacing_an_input(const std::string& shown, dev_t dev, ino_t ino);
// Commits the file now, or, while a CommandFiles lives, holds it for commit_all().
void finish_output(OutputFile&& file);
