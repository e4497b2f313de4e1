/*
 * Returns the one program-wide settings object, built on first call.
 */
#include "platform/Settings.h"

TProgramSettings& Settings() {
  static TProgramSettings settings;
  return settings;
}
