# Sourced by the OSPRIND benches. macro_file SIZE_MIB OUT writes a TSTHOST.MAC of blocks shaped
# like QUELMAR's (header, opening lines, items, closing lines) and sets `blocks` and `middle`
# (the number of the block in the middle, the one the benches remove).
macro_file() {
  blocks=$(( $1 * 1024 * 1024 / 342 ))
  middle=$(( blocks / 2 ))
  awk -v blocks="$blocks" 'BEGIN {
    for (b = 0; b < blocks; b++) {
      printf ":M%d 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n3 DELAY 20 \r\n", b
      printf "6 +WAITSTRING 60 (5000) >\r\n 30  +SAY YU FILE%d.ZIP\r\n", b
      printf " 31  +WAITSTRING 60 ( 31 ) >\r\n 33  +IFYAPPERROR 30 \r\n"
      printf " 60  +SAY YU OTHER%d.ZIP\r\n 61  +WAITSTRING 60 ( 61 ) >\r\n", b
      printf " 63  +IFYAPPERROR 60 \r\n5000 DISC\r\n5001 UL E\r\n"
      printf "5002 RUN OSPRIND TSTHOST.CRN M%d\r\n5003 RUN OSPRIND TSTHOST.MAC :M%d\r\n", b, b
    }
  }' > "$2"
}
