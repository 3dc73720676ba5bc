// A QA script as a tester might hand it over.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/QaScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = hs::app::QaScript::Parse(text, "fuzz.json", error);
  if (!script == error.empty()) std::abort();  // a script, or a reason, never both or neither
  return 0;
}
