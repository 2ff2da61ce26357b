# Shared set-up of the two entry scripts: installs the Debian packages the
# build needs (skipping those present) and configures a build folder.
# Sourced, not run.

TINDREL_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libcurl4-openssl-dev \
libsqlite3-dev zlib1g-dev libminizip-dev libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev \
xvfb xauth x11-utils socat poppler-utils openssl clang libclang-rt-14-dev fonts-liberation2 python3-pyftpdlib \
qt6-image-formats-plugins \
libxml2-utils \
libcpp-httplib-dev libssl-dev libpq-dev postgresql chromium"

tindrel_install_packages() {
    local missing=()
    local p
    for p in $TINDREL_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# tindrel_build <folder> [cmake options...]
tindrel_build() {
    local dir="$1"
    shift
    cmake -S "$TINDREL_ROOT" -B "$TINDREL_ROOT/$dir" -G Ninja "$@"
    cmake --build "$TINDREL_ROOT/$dir"
}
