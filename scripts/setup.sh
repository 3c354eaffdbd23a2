# Shared by scripts/run and scripts/test: install missing Debian packages, configure and build.
# Sourced, not run.

QM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build, the tests and the fuzzers need.
QM_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core
  libpugixml-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  hershey-fonts-data
  desktop-file-utils appstream shared-mime-info libglib2.0-bin
)

qm_install_packages() {
  local missing=()
  local pkg
  for pkg in "${QM_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Packages missing and not root: install them with apt-get: ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" || return 1
}

# qm_configure BUILD_DIR [cmake options...]
qm_configure() {
  local dir="$1"; shift
  local launcher=()
  if command -v ccache >/dev/null 2>&1 && [ -z "${CI:-}" ]; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$QM_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@"
}

qm_jobs() { nproc 2>/dev/null || echo 2; }
