#!/bin/sh
# tools/install-deps against stand-ins of dpkg-query, apt-cache, apt-get,
# id and sudo that log their calls: on a PATH holding only them and the few
# tools the script uses, so nothing is installed and the real sudo is never
# found.  Cases: all installed, root with missing package lists, a user
# with sudo, a user without it, a profile name.
set -eu
script=$(cd "$(dirname "$0")/.." && pwd)/tools/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

stub() {  # NAME BODY: an executable stand-in in $work/bin
  printf '#!/bin/sh\n%s\n' "$2" > "$work/bin/$1"
  chmod +x "$work/bin/$1"
}

# One case: INSTALLED (packages dpkg knows), LISTS (yes: apt has candidates),
# UID, SUDO (yes/no), EXPECTED exit status, EXPECTED log, ARGS...
check() {
  name=$1 installed=$2 lists=$3 uid=$4 sudo=$5 want_status=$6 want_log=$7
  shift 7
  rm -rf "$work/bin" && mkdir -p "$work/bin" && : > "$work/log"
  for tool in sh sed env cat; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
  stub dpkg-query "for p; do :; done; case \" $installed \" in *\" \$p \"*) printf 'install ok installed' ;; *) exit 1 ;; esac"
  if [ "$lists" = yes ]; then stub apt-cache 'echo "  Candidate: 1.0"'; else stub apt-cache 'echo "  Candidate: (none)"'; fi
  stub apt-get "echo \"apt-get \$*\" >> $work/log"
  stub id "echo $uid"
  [ "$sudo" = yes ] && stub sudo "echo sudo >> $work/log; exec \"\$@\""
  status=0
  PATH=$work/bin "$script" "$@" > /dev/null 2> "$work/stderr" || status=$?
  got_log=$(cat "$work/log")
  if [ "$status" != "$want_status" ] || [ "$got_log" != "$want_log" ]; then
    echo "FAILED: $name: status $status (want $want_status), calls:"
    echo "$got_log" | sed 's/^/    /'
    echo "  wanted:"
    echo "$want_log" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

check "all installed, no root needed" "g++ cmake" yes 1000 no 0 "" g++ cmake
check "root, no package lists: update, then install, no sudo" "g++" no 0 no 0 \
  "apt-get update -qq
apt-get install -y -qq cmake" g++ cmake
check "user with sudo, lists present: install through sudo" "" yes 1000 yes 0 \
  "sudo
apt-get install -y -qq cmake" cmake
check "user without sudo: refused, nothing run" "" yes 1000 no 1 "" cmake
check "the build profile names the build packages" "g++ cmake" yes 0 no 0 \
  "apt-get install -y -qq libgtest-dev libcli11-dev nlohmann-json3-dev libnanoflann-dev zstd" build
check "no arguments: usage" "" yes 0 no 2 ""

total=6
echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
