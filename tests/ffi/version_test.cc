// The version that kavro.h states is the one every built file carries: the
// shared object's file name and SONAME, kavro.pc and the CMake package's
// version file. The build derives them all from the header, so a version
// set anywhere by hand shows up here as a disagreement.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kavro.h"
#include "testing/files.h"

namespace {

template <class T>
bool read_at(const std::string& file, std::size_t offset, T& out) {
  if (offset > file.size() || file.size() - offset < sizeof out) return false;
  std::memcpy(&out, file.data() + offset, sizeof out);
  return true;
}

// The SONAME entry of a 64-bit ELF shared object: the DT_SONAME of its
// dynamic section, an offset into the string table that section links to.
std::string elf_soname(const std::string& file) {
  Elf64_Ehdr header;
  if (!read_at(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return {};
  const auto section = [&](std::size_t index, Elf64_Shdr& out) {
    return read_at(file, header.e_shoff + index * sizeof(Elf64_Shdr), out);
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr dynamic, strings;
    if (!section(i, dynamic) || dynamic.sh_type != SHT_DYNAMIC) continue;
    if (!section(dynamic.sh_link, strings)) return {};
    for (std::size_t at = dynamic.sh_offset; at < dynamic.sh_offset + dynamic.sh_size;
         at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      if (!read_at(file, at, entry) || entry.d_tag == DT_NULL) break;
      const std::size_t name = strings.sh_offset + entry.d_un.d_val;
      if (entry.d_tag == DT_SONAME && name < file.size()) return file.c_str() + name;
    }
  }
  return {};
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
      {"SONAME", elf_soname(contents(KAVRO_SHARED_OBJECT)), "libkavro.so." + major},
      {"kavro.pc", line_value(contents(KAVRO_PC_FILE), "Version: ", ""), version},
      {"kavroConfigVersion.cmake",
       line_value(contents(KAVRO_CONFIG_VERSION_FILE), "set(PACKAGE_VERSION \"", "\")"), version},
  };
  for (const auto& r : rows) EXPECT_EQ(r.found, r.want) << r.where;
}

}  // namespace
