#!/usr/bin/env bash
# Installs a build of the library into a scratch prefix and builds the C host
# examples/kavro_host.c against the installed tree alone, once through
# pkg-config and once through find_package(kavro) (this directory's
# CMakeLists.txt). Both hosts must run and print the expected record, and
# the installed shared object must carry its versioned SONAME.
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
[[ -f $libdir/libkavro.so.0 && -L $libdir/libkavro.so ]] || fail "no libkavro.so.0 and libkavro.so in $libdir"
soname=$(readelf -d "$libdir/libkavro.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == libkavro.so.0 ]] || fail "SONAME is '$soname', not libkavro.so.0"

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
{ cmake -S tests/install -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" &&
  cmake --build "$scratch/consumer"; } >"$scratch/consumer.log" 2>&1 ||
  { cat "$scratch/consumer.log"; fail "the find_package consumer did not build"; }
expect_host "$scratch/consumer/kavro_host"

echo "install check: $soname; hosts built through pkg-config and find_package both run"
