# Makes a manual readable where the terminal cannot show Chinese (man in
# the C locale, as in a bare container): the scdoc source writes each
# Chinese name with its English one, {调入|Load}, and the page shows
# "调入 (Load)" on a UTF-8 terminal and "Load" elsewhere, through a string
# for each name that the page defines by its output device. Run as
#   cmake -DPAGE=page.1 -P Bilingual.cmake
# on the roff that scdoc wrote; the page is rewritten in place.
file(READ ${PAGE} roff)
string(REGEX MATCHALL "{[^{}|]+\\|[^{}|]+}" names "${roff}")
list(REMOVE_DUPLICATES names)
set(utf8)
set(other)
set(number 0)
foreach(name IN LISTS names)
  math(EXPR number "${number} + 1")
  string(REGEX REPLACE "^{([^|]+)\\|([^}]+)}$" "\\1" chinese "${name}")
  string(REGEX REPLACE "^{([^|]+)\\|([^}]+)}$" "\\2" english "${name}")
  string(APPEND utf8 ".ds zh${number} ${chinese}\\~(${english})\n")
  string(APPEND other ".ds zh${number} ${english}\n")
  string(REPLACE "${name}" "\\*[zh${number}]" roff "${roff}")
endforeach()
set(definitions ".\\\" Each Chinese name with its English one on a UTF-8 terminal, else the English alone.
.ie '\\*[.T]'utf8' \\{\\\n${utf8}.\\}
.el \\{\\\n${other}.\\}
")
string(REPLACE "\n.TH " "\n${definitions}.TH " roff "${roff}")
file(WRITE ${PAGE} "${roff}")
