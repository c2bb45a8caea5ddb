/* The catalogue of script functions the host reads from the plug-in file.
   Plain preprocessor text: windres reads it for the DLL's resources and the
   C++ compiler for the portable library's copy, so both carry the same bytes.

   Every string of an entry ends with one zero byte and nothing follows the
   last one. Adjacent literals join, so a help text is written line by line,
   each line with its CR LF. */
#ifndef INISECTIONS_RESOURCES_CATALOGUE_H
#define INISECTIONS_RESOURCES_CATALOGUE_H

/* The resource type and the identifier of the name list. */
#define INISECTIONS_CATALOGUE_TYPE "DLL_HEADER"
#define INISECTIONS_CATALOGUE_NAME_LIST_ID 1

/* The bytes of one function entry, field by field. The first string is
   unused by the host and empty. */
#define INISECTIONS_CATALOGUE_ENTRY(first, result, arguments, help) \
  first "\0" result "\0" arguments "\0" help "\0"

/* One row per script function, in name-list order:
   X(exported name, entry identifier (the name in capitals),
     first string, result code, argument codes, help text).
   "A" stands for the host context, "S" for an 8-bit text (as a result: a
   text in a result handle). */
/* clang-format off */
#define INISECTIONS_CATALOGUE_FUNCTIONS(X)                                    \
  X(GetSectionNames, GETSECTIONNAMES,                                         \
    "",                                                                       \
    "S",                                                                      \
    "AS",                                                                     \
    "Result:=GetSectionNames(inifile)\r\n"                                    \
    "\r\n"                                                                    \
    "creates a list of the section names from an ini file.\r\n"               \
    "be sure to convert to a true list by using the List() function.\r\n")    \
  X(GetSectionValues, GETSECTIONVALUES,                                       \
    "",                                                                       \
    "S",                                                                      \
    "ASS",                                                                    \
    "Result:= GetSectionValues(inifile,section)\r\n"                          \
    "\r\n"                                                                    \
    "creates a list of the section values from an ini file.\r\n"              \
    "be sure to convert to a true list by using the List() function.\r\n")
/* clang-format on */

/* The name list: each exported name with its zero byte, then an empty name. */
#define INISECTIONS_CATALOGUE_LISTED_NAME(name, entry, first, result, arguments, help) #name "\0"
#define INISECTIONS_CATALOGUE_NAME_LIST \
  INISECTIONS_CATALOGUE_FUNCTIONS(INISECTIONS_CATALOGUE_LISTED_NAME) "\0"

#endif
