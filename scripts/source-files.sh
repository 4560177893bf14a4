# Shared by scripts/lint.sh and scripts/format.sh (sourced from the repository root).
# The C and C++ sources kept in layout by clang-format: tracked and new files, NUL-separated.
cxx_sources() {
  git ls-files -z --cached --others --exclude-standard -- src tests bench fuzz |
    tr '\0' '\n' | grep -E '\.(c|cc|cpp|h|hpp)$' | while IFS= read -r f; do [[ -f $f ]] && printf '%s\0' "$f"; done
}
