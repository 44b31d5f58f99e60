// quendrax: charts the time of day at which a BBS or mailer line is busy,
// from the node's own logs.

#include <memory>

#include "driver/driver.h"
#include "platform/self_path.h"

int main(int argc, char** argv) {
  auto run = std::make_unique<quendrax::Run>();
  run->programPath = quendrax::ProgramPath(argc > 0 ? argv[0] : nullptr);
  run->installed = quendrax::InstalledPaths();
  return static_cast<int>(quendrax::RunProgram(*run, argc, argv));
}
