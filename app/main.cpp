#include "app/app.h"
#include "platform/host/host.h"
#include "platform/host/start.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  host_set_program_name(machine.program_name);
  plat_start(argc, argv);
  return app_main(argc, argv);
}
