#!/usr/bin/env bash
# Installs a build of the library into a scratch prefix and builds the C host
# examples/kavro_host.c against the installed tree alone, once through
# pkg-config and once through find_package(kavro) (this directory's
# CMakeLists.txt). Both hosts must run and print the expected record, and
# the installed tree must state one version: the installed kavro.h's
# macros, pkg-config --modversion, the shared object's file name and SONAME,
# and the CMake package (asked for that exact version). The host authors'
# reference kavro.md lies in the documentation directory.
#
#   tests/install/check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:?usage: tests/install/check.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() {
  echo "install check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

pc=$(find "$prefix" -name kavro.pc -path '*/pkgconfig/*')
[[ -n $pc ]] || fail "no kavro.pc installed"
export PKG_CONFIG_PATH=${pc%/*}
libdir=$(pkg-config --variable=libdir kavro)

# The version as the installed header states it, compiled in.
cat >"$scratch/version.c" <<'END'
#include <kavro.h>
#include <stdio.h>
int main(void) { return printf("%d %s\n", KAVRO_VERSION_MAJOR, KAVRO_VERSION_STRING) < 0; }
END
# shellcheck disable=SC2046  # the flags are meant to split
"${CC:-cc}" -std=c99 $(pkg-config --cflags kavro) "$scratch/version.c" -o "$scratch/version"
read -r major version <<<"$("$scratch/version")"
[[ $(pkg-config --modversion kavro) == "$version" ]] ||
  fail "kavro.pc says $(pkg-config --modversion kavro), kavro.h says $version"
[[ -f $libdir/libkavro.so.$version && -L $libdir/libkavro.so.$major && -L $libdir/libkavro.so ]] ||
  fail "no libkavro.so.$version with the links libkavro.so.$major and libkavro.so in $libdir"
[[ -f $prefix/share/doc/kavro/kavro.md ]] || fail "no share/doc/kavro/kavro.md installed"
soname=$(readelf -d "$libdir/libkavro.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == "libkavro.so.$major" ]] || fail "SONAME is '$soname', not libkavro.so.$major"

want='book 43, name "John", text "John 3:16", segments [verses 3:16], osis "John.3.16"'
expect_host() {
  local got
  got=$("$@" parse "John 3:16") || fail "$* failed"
  [[ $got == "$want" ]] || fail "$* printed: $got"
}

# pkg-config: flags from kavro.pc only; the loader finds the library through
# LD_LIBRARY_PATH, as it would in a system directory.
# shellcheck disable=SC2046  # the flags are meant to split
"${CC:-cc}" -std=c99 -Wall -Wextra -Werror examples/kavro_host.c \
  $(pkg-config --cflags --libs kavro) -o "$scratch/host_pkgconfig"
LD_LIBRARY_PATH=$libdir expect_host "$scratch/host_pkgconfig"

# find_package: the imported target kavro::kavro.
{ cmake -S tests/install -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DKAVRO_VERSION="$version" &&
  cmake --build "$scratch/consumer"; } >"$scratch/consumer.log" 2>&1 ||
  { cat "$scratch/consumer.log"; fail "the find_package consumer did not build"; }
expect_host "$scratch/consumer/kavro_host"

echo "install check: version $version, $soname; hosts built through pkg-config and find_package both run"
