/*
 * Answers the options before any host set-up, so --help ends without starting the host.
 */
#include "app/app.h"
#include "app/usage.h"
#include "machine/host.h"
#include "host/start.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  app_answer_options(argc, argv);
  host_set_program_name(machine.program_name);
  host_start();
  return app_main(argc, argv);
}
