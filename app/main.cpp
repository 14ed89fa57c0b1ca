#include "app/app.h"
#include "platform/host/start.h"

int main(int argc, char** argv) {
  plat_start(argc, argv);
  return app_main(argc, argv);
}
