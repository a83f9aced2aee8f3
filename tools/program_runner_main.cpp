// The simulated PC with one program in it: `brim run PROGRAM` starts this executable, so every run
// begins with the program's static data fresh, as a DOS load gives it.
#include "hostlink/program_frame.h"
#include "tools/runner/program_runner.h"

int main(int argc, char** argv) { return program_runner_main(argc, argv, BRIM_PROGRAM_NAME, &program_main); }
