#include "host/run.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
  return host::run(argc, argv, host::Program{&shell::program_main, &shell::reset_program});
}
