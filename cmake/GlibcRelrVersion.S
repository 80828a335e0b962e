// A reference to glibc's GLIBC_ABI_DT_RELR version, which the dynamic
// loader requires of every object whose relative relocations are packed
// (DT_RELR). lld 14 packs them but does not record the version itself; one
// word that names it makes lld list it among the needed versions. The word
// is never read.
    .symver glibc_relr_abi, GLIBC_ABI_DT_RELR@GLIBC_ABI_DT_RELR
    .section .data.rel.ro,"aw"
    .balign 8
    .quad glibc_relr_abi
    .section .note.GNU-stack,"",@progbits
