#include "app/app.h"
#include "machine/host.h"
#include "host/start.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  host_set_program_name(machine.program_name);
  plat_start(argc, argv);
  return app_main(argc, argv);
}
