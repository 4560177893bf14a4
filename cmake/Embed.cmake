# zorv_embed_blob(<target> <symbol> <file>)
# Links the bytes of <file> into <target> through the assembler's .incbin, so large files
# (the page assets, the voice model) cost nothing at compile time. The data is reachable as
#   extern "C" const unsigned char <symbol>[]; extern "C" const unsigned long <symbol>_size;
function(zorv_embed_blob target symbol file)
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.S)
  file(WRITE ${asm}.in
"    .section .rodata
    .global ${symbol}
    .global ${symbol}_size
    .balign 16
${symbol}:
    .incbin \"${file}\"
${symbol}_end:
    .byte 0
    .balign 8
${symbol}_size:
    .quad ${symbol}_end - ${symbol}
    .section .note.GNU-stack,\"\",@progbits
")
  configure_file(${asm}.in ${asm} COPYONLY)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${asm})
endfunction()
