#include "platform/ProgramSettings.h"

TProgramSettings& Settings() {
  static TProgramSettings settings;
  return settings;
}
