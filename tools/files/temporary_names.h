// The names of brim's temporary files: `.NAME.brim-PID-START-XXXXXX`, beside the file NAME they
// become. The pid and the process's start time tell a later run whether the run that made one is
// still alive; the last part is random, so no one can plant a file at the name ahead of time.
// A run that writes into a folder first clears the temporaries of runs that died there (killed
// outright, so no handler could), as the DOS run folders are cleared.
#pragma once

#include <sys/types.h>

#include <string>

class Folder;

std::string temporary_name(const std::string& target);

// Removes the temporaries in the folder of this user's runs that are gone; the _once form does it
// once a run for each folder.
void clear_dead_temporaries(const Folder& folder);
void clear_dead_temporaries_once(const Folder& folder);

// When process `pid` began, in clock ticks since boot ("" if it is gone): with the pid it names
// one process, not a later one given the same number.
std::string process_start(pid_t pid);
