# Writes the one-file page: TEMPLATE with @STYLE@, @MODULE@ and @SCRIPT@
# replaced by the contents of those files.
file(READ ${TEMPLATE} html)
foreach(part STYLE MODULE SCRIPT)
  file(READ ${${part}} text)
  # A script may not hold "</script" inside a script element.
  string(REPLACE "</script" "<\\/script" text "${text}")
  string(REPLACE "@${part}@" "${text}" html "${html}")
endforeach()
file(WRITE ${OUTPUT} "${html}")
