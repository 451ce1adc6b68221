# Sourced by .ci/run: a fresh Debian 12 root made with mmdebstrap from this
# machine's own package sources, the commit cloned into /root/kestrova in it,
# and /proc, /dev, /dev/pts (and a /dev/shm for the browser engine) mounted
# while it is in use. Everything is unmounted and removed when the script
# exits, whichever way it exits.
#   make_fresh_root       sets root_dir, or fresh_root_failure and fails
#   in_fresh_root CMD...  runs CMD in the clone, in the root, as root, with a
#                         clean environment (KESTROVA_* variables pass)
#   in_repo CMD...        runs CMD in the repository on this machine

root_dir= fresh_root_failure=
mounted=()  # mount points, in the order mounted

# The package source files of this machine that name only Debian's own
# archive keys (or none): a third-party source's keys are not in the root.
debian_source_files() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -s $file ]] || continue
    grep -iE 'signed-by' "$file" | grep -qv 'debian-archive-keyring' && continue
    echo "$file"
  done
}

fresh_root_fails() { fresh_root_failure=$1; return 1; }

make_fresh_root() {
  build_fresh_root || { remove_fresh_root; return 1; }
}

build_fresh_root() {
  [[ $(id -u) -eq 0 ]] || fresh_root_fails "not running as root (mounts and chroot need it)" || return
  if ! command -v mmdebstrap >/dev/null; then
    say "installing mmdebstrap on this machine"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null; } ||
      fresh_root_fails "mmdebstrap could not be installed" || return
  fi
  local sources
  mapfile -t sources < <(debian_source_files)
  [[ ${#sources[@]} -gt 0 ]] || fresh_root_fails "no Debian package sources in /etc/apt" || return

  root_dir=$(mktemp -d "${TMPDIR:-/var/tmp}/kestrova-ci-root.XXXXXX")
  chmod 755 "$root_dir"
  trap remove_fresh_root EXIT
  trap 'exit 130' INT TERM HUP
  say "mmdebstrap: Debian 12 from ${sources[*]} into $root_dir"
  local log=$root_dir.mmdebstrap.log
  if ! mmdebstrap --variant=apt --include=ca-certificates bookworm "$root_dir" "${sources[@]}" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    fresh_root_fails "mmdebstrap failed (its last lines above; all in $log)"
    return
  fi
  rm -f "$log"

  git clone -q --no-checkout "$repo" "$root_dir/root/kestrova" &&
    git -C "$root_dir/root/kestrova" checkout -q --detach "$commit" ||
    fresh_root_fails "the commit could not be cloned into the root" || return

  mount_in_root proc -t proc proc && mount_in_root dev --bind /dev &&
    mount_in_root dev/pts --bind /dev/pts && mount_in_root dev/shm -t tmpfs -o mode=1777 shm ||
    fresh_root_fails "mounting /proc, /dev or /dev/pts into the root failed" || return
  chroot "$root_dir" /bin/true || fresh_root_fails "chroot into the root failed" || return
  trust_as_this_machine
}

# The root reaches the package registries as this machine does: through the
# certificate authorities that this machine's administrator added (a network
# that inspects its traffic needs them) and npm's system-wide settings. A
# user's own machine has its own; without them npm fails on a certificate.
trust_as_this_machine() {
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root_dir/usr/local/share/ca-certificates/" &&
      chroot "$root_dir" update-ca-certificates >/dev/null 2>&1 ||
      fresh_root_fails "this machine's certificate authorities could not be added to the root" || return
  fi
  if [[ -f /etc/npmrc ]]; then cp /etc/npmrc "$root_dir/etc/npmrc"; fi
}

# mount_in_root PATH MOUNT-ARGUMENTS...: mounts onto PATH inside the root.
mount_in_root() {
  local target=$root_dir/$1; shift
  mkdir -p "$target"
  mount "$@" "$target" || return
  mounted+=("$target")
}

in_fresh_root() {
  local pass=()
  mapfile -t pass < <(env | grep '^KESTROVA_' || true)
  chroot "$root_dir" /usr/bin/env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 \
    TERM="${TERM:-dumb}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${pass[@]}" \
    bash -c 'cd /root/kestrova && exec "$@"' bash "$@"
}

in_repo() { (cd "$repo" && "$@"); }

# Ends what still runs in the root, unmounts in reverse order (lazily when
# busy), and removes the root only when nothing is mounted in it any more.
remove_fresh_root() {
  [[ -n $root_dir && -d $root_dir ]] || return 0
  local process i
  for process in /proc/[0-9]*; do
    if [[ $(readlink "$process/root" 2>/dev/null) == "$root_dir" ]]; then
      kill -9 "${process#/proc/}" 2>/dev/null || true
    fi
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" ||
      echo "ci: could not unmount ${mounted[i]}" >&2
  done
  mounted=()
  if grep -qF " $root_dir/" /proc/self/mountinfo; then
    echo "ci: something is still mounted in $root_dir: left in place" >&2
  elif [[ -n ${KESTROVA_CI_KEEP_ROOT:-} ]]; then
    echo "ci: the root is kept in $root_dir"
  else
    rm -rf --one-file-system "$root_dir"
  fi
}
