// The version that kavro.h states is the one every built file carries: the
// shared object's file name and SONAME, kavro.pc and the CMake package's
// version file. The build derives them all from the header, so a version
// set anywhere by hand shows up here as a disagreement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "kavro.h"
#include "testing/command.h"
#include "testing/files.h"

namespace {

// The SONAME of a shared object, as readelf reads its dynamic section:
// "... (SONAME)   Library soname: [libkavro.so.0]".
std::string soname(const char* path) {
  const std::string out =
      kavro::test_support::command_output(std::string("readelf -d '") + path + "'").value_or("");
  constexpr std::string_view kSoname = "Library soname: [";
  const std::size_t at = out.find(kSoname);
  if (at == std::string::npos) return {};
  const std::size_t from = at + kSoname.size();
  return out.substr(from, out.find(']', from) - from);
}

// What stands between `before` and `after` on the first line that starts
// with `before`; empty when there is no such line.
std::string line_value(const std::string& text, const std::string& before,
                       const std::string& after) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.starts_with(before) && line.ends_with(after)) {
      return line.substr(before.size(), line.size() - before.size() - after.size());
    }
    at = end + 1;
  }
  return {};
}

std::string file_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string contents(const char* path) {
  return kavro::test_support::read_file(path).value_or(std::string());
}

TEST(Version, TheStringJoinsTheNumbers) {
  const std::string numbers = std::to_string(KAVRO_VERSION_MAJOR) + "." +
                              std::to_string(KAVRO_VERSION_MINOR) + "." +
                              std::to_string(KAVRO_VERSION_PATCH);
  EXPECT_EQ(KAVRO_VERSION_STRING, numbers);
}

TEST(Version, EveryBuiltFileCarriesTheHeadersVersion) {
  const std::string version = KAVRO_VERSION_STRING;
  const std::string major = std::to_string(KAVRO_VERSION_MAJOR);
  const struct {
    const char* where;
    std::string found, want;
  } rows[] = {
      {"shared object file", file_name(KAVRO_SHARED_OBJECT), "libkavro.so." + version},
      {"SONAME", soname(KAVRO_SHARED_OBJECT), "libkavro.so." + major},
      {"kavro.pc", line_value(contents(KAVRO_PC_FILE), "Version: ", ""), version},
      {"kavroConfigVersion.cmake",
       line_value(contents(KAVRO_CONFIG_VERSION_FILE), "set(PACKAGE_VERSION \"", "\")"), version},
  };
  for (const auto& r : rows) EXPECT_EQ(r.found, r.want) << r.where;
}

}  // namespace
