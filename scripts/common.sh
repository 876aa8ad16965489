# What the scripts share. Sourcing it moves to the top of the tree.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Debian's names. The programs build with the first three; the libraries and fonts give QUODBW and NETHOST a window.
build_packages=(g++ cmake make ninja-build libsdl2-dev libfreetype-dev
                fonts-terminus-otb xfonts-base hershey-fonts-data)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev srecord xvfb xdotool python3)
check_packages=(git clang clang-format clang-tidy libclang-rt-dev)

# install_packages <name>...: installs those that are missing, with sudo unless the user is root.
install_packages() {
    command -v dpkg-query >/dev/null || { echo "Not a Debian system; these packages are assumed: $*" >&2; return 0; }
    local name missing=() as_root=()
    for name in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null) == installed ]] || missing+=("$name")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure <preset> [<cmake option>...]: a new build folder uses Ninja; one that exists keeps its generator.
configure() {
    if command -v ninja >/dev/null; then
        export CMAKE_GENERATOR=Ninja
    fi
    cmake --preset "$@" >/dev/null
}

# build <preset> [<target>...]
build() {
    local preset=$1
    shift
    cmake --build --preset "$preset" --parallel "$(nproc)" ${1:+--target "$@"}
}
