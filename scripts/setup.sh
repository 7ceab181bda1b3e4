# Shared by scripts/run and scripts/test: installs the Debian packages that are missing and
# builds the project into ./build. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${LUMINGLU_BUILD:-$ROOT/build}"
# A clone in another folder (CI's) reuses what the compiler cache holds from this machine's builds.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql qt6-tools-dev qt6-l10n-tools
  libxlsxwriter-dev libminizip-dev libfreexl-dev libmstch-dev libsqlite3-dev libpq-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-dejavu-core xvfb xauth poppler-utils postgresql sqlite3 openssl
  python3 python3-gi gir1.2-lunardate-3.0 clang libclang-rt-14-dev zlib1g-dev qt6-translations-l10n
  dpkg-dev librsvg2-bin desktop-file-utils appstream lintian gzip
)

install_missing_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_project() {
  local type="${LUMINGLU_BUILD_TYPE:-RelWithDebInfo}"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$BUILD"
}
