#include "app/app.h"
#include "app/machine.h"
#include "platform/host/host.h"
#include "platform/host/start.h"

int main(int argc, char** argv) {
  host_set_program_name(machine_program_name);
  plat_start(argc, argv);
  return app_main(argc, argv);
}
