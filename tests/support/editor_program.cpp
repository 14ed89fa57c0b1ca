// What the editors' test programs give the support code they share with the converter's: the
// folder of their test directories and the editor they run, both the machine's.
#include "machine/machine.h"
#include "support/run.h"

const char* test_dirs_folder() { return machine.name; }

RunResult run_program(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& program) {
  RunSetting setting;
  setting.script = script;
  setting.env = env;
  return run_in(program.empty() ? std::string(test_editor_path()) : program, dir, args, setting);
}
