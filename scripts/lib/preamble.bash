# The start every script shares (sourced, not run): strict mode, the source tree in $root, and
# the one Release tree that playing, the benchmarks and the package are built in.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck disable=SC2034  # used by the scripts that source this
release="$root/build-release"

# release_tree [DEBIAN_PACKAGE...]: installs what is missing (and the packages named) and builds
# the Release tree: the game, the solver and the benchmarks, no tests.
release_tree() {
  KB_SETUP_EXTRA="$* ${KB_SETUP_EXTRA:-}" "$root/scripts/setup"
  "$root/scripts/build" build-release -DCMAKE_BUILD_TYPE=Release -DKB_TESTS=OFF -DKB_BENCH=ON
}
