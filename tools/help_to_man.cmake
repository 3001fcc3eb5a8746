# cmake -DSOLVER=path/to/cvrp-solve -DVERSION=x.y.z -DOUTPUT=cvrp-solve.1 -P help_to_man.cmake
# Writes cvrp-solve's manual page: its --help text as the page's body,
# verbatim, with the characters that troff would read as requests escaped.
execute_process(COMMAND ${SOLVER} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOLVER} --help failed: ${status}")
endif()
string(REPLACE "\\" "\\e" help "${help}")
# A line starting with '.' or an apostrophe would be a troff request.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUTPUT} ".TH CVRP-SOLVE 1 \"\" \"cvrp ${VERSION}\" \"User Commands\"
.SH NAME
cvrp-solve \\- simulated annealing and tabu search for the capacitated vehicle routing problem
.SH SYNOPSIS
.B cvrp-solve
[\\fIoptions\\fR] \\fIINSTANCE\\fR
.SH DESCRIPTION
.nf
${help}.fi
.SH EXIT STATUS
0 on success; 1 for an instance or a start solution that cannot be read or
is refused (one line naming the file, the line and the problem), or a file
that cannot be written; 2 for a usage error.
.SH SEE ALSO
.BR cvrp (1),
and the README in /usr/share/doc/cvrp.
")
