# What the packaging checks share: an empty scratch folder, and fail, which reports a fault and
# counts it, so that one run shows every fault.
#   source checks.sh NAME SCRATCH_DIR     (NAME prefixes every report)
check_name=$1
rm -rf "$2"
mkdir -p "$2"

failures=0
fail() {
  echo "$check_name: $*" >&2
  failures=$((failures + 1))
}
