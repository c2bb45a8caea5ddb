# The portable build compares 8-bit names by the tables that the Win32 test
# program name_fold_fixture wrote from Windows' own answers: this turns the
# rows of one table into C++ string literals, one per byte in byte order, so the
# library folds by exactly what is committed.
function(generate_name_folds table output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^[0-9A-F][0-9A-F] ")
  set(literals "")
  set(expected 1)
  foreach(row IN LISTS rows)
    # The library keeps rows of at most two bytes.
    if(NOT row MATCHES "^([0-9A-F][0-9A-F]) (-|[0-9A-F][0-9A-F]|[0-9A-F][0-9A-F][0-9A-F][0-9A-F])( |$)")
      message(FATAL_ERROR "${table}: not a row: ${row}")
    endif()
    set(hex "${CMAKE_MATCH_1}")
    math(EXPR byte "0x${hex}")
    if(NOT byte EQUAL expected)
      message(FATAL_ERROR "${table}: row ${hex} out of order")
    endif()
    set(fold "${CMAKE_MATCH_2}")
    if(fold STREQUAL "-")
      set(fold "")
    endif()
    string(REGEX REPLACE "([0-9A-F][0-9A-F])" "\\\\x\\1" fold "${fold}")
    string(APPEND literals "    \"${fold}\",  // ${hex}\n")
    math(EXPR expected "${expected} + 1")
  endforeach()
  if(NOT expected EQUAL 256)
    message(FATAL_ERROR "${table}: a row for each byte 01-FF is needed")
  endif()
  file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
  file(WRITE ${output}.new "// Generated from ${source}.\n${literals}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

# The same for a double-byte code page's table of UTF-16 units
# (platform/cp<N>_unit_folds.txt, written by dbcs_name_fold_fixture): one
# initialiser per listed unit, in unit order, each with up to four units it
# is compared as (none for a unit the service ignores).
function(generate_unit_folds table output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^[^#]")
  set(literals "")
  set(last -1)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^([0-9A-F][0-9A-F][0-9A-F][0-9A-F])(( [0-9A-F][0-9A-F][0-9A-F][0-9A-F])+| -)$")
      message(FATAL_ERROR "${table}: not a row: ${row}")
    endif()
    math(EXPR unit "0x${CMAKE_MATCH_1}")
    if(NOT unit GREATER last)
      message(FATAL_ERROR "${table}: row ${CMAKE_MATCH_1} out of order")
    endif()
    set(last ${unit})
    set(parts "${CMAKE_MATCH_2}")
    if(parts STREQUAL " -")
      set(parts "")
    endif()
    string(STRIP "${parts}" parts)
    string(REPLACE " " ";" parts "${parts}")
    list(LENGTH parts count)
    if(count GREATER 4)
      message(FATAL_ERROR "${table}: row ${CMAKE_MATCH_1} has more than four units")
    endif()
    list(TRANSFORM parts PREPEND "0x")
    list(JOIN parts "," parts)
    string(APPEND literals "    {0x${CMAKE_MATCH_1}, {${parts}}},\n")
  endforeach()
  file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
  file(WRITE ${output}.new "// Generated from ${source}.\n${literals}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

# The same for a code page where the service adds up the accents of a
# letter and the marks after it (platform/cp<N>_name_weights.txt, written by
# name_weight_fixture): each byte's spelling, as a fold table's rows, into
# <output>_folds.inc; its accents, {mark, count, {weights}} in byte order,
# into <output>_accents.inc; and the pairs (and triples) the locale weighs
# as one letter, in byte order, into <output>_pairs.inc.
function(generate_name_weights table output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^[0-9A-F]")
  set(hex "[0-9A-F][0-9A-F]")
  set(folds "")
  set(accents "")
  set(pairs "")
  set(expected 1)
  set(last_pair "")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^(${hex}|${hex}${hex}|${hex}${hex}${hex}) (-|@${hex}${hex}|@${hex}${hex}${hex}|${hex}|${hex}${hex}|${hex}${hex}${hex}) (-|\\+${hex}|${hex}|${hex}${hex})$")
      message(FATAL_ERROR "${table}: not a row: ${row}")
    endif()
    set(bytes "${CMAKE_MATCH_1}")
    set(spelling "${CMAKE_MATCH_2}")
    set(weights "${CMAKE_MATCH_3}")
    set(mark false)
    if(weights MATCHES "^\\+")
      set(mark true)
      string(SUBSTRING "${weights}" 1 -1 weights)
    elseif(weights STREQUAL "-")
      set(weights "")
    endif()
    string(LENGTH "${weights}" count)
    math(EXPR count "${count} / 2")
    string(REGEX REPLACE "(${hex})" "0x\\1," weights "${weights}")
    set(letter false)
    if(spelling MATCHES "^@")
      set(letter true)
      string(SUBSTRING "${spelling}" 1 -1 spelling)
    elseif(spelling STREQUAL "-")
      set(spelling "")
    endif()
    string(REGEX REPLACE "(${hex})" "\\\\x\\1" spelling "${spelling}")
    string(LENGTH "${bytes}" length)
    if(length EQUAL 2)
      math(EXPR byte "0x${bytes}")
      if(NOT byte EQUAL expected OR letter)
        message(FATAL_ERROR "${table}: row ${bytes} out of order or not a byte's")
      endif()
      string(APPEND folds "    \"${spelling}\",  // ${bytes}\n")
      string(APPEND accents "    {${mark}, ${count}, {${weights}}},  // ${bytes}\n")
      math(EXPR expected "${expected} + 1")
    else()
      if(NOT expected EQUAL 256)
        message(FATAL_ERROR "${table}: a row for each byte 01-FF is needed before the pairs")
      endif()
      if(NOT last_pair STRLESS bytes)
        message(FATAL_ERROR "${table}: pair ${bytes} out of order")
      endif()
      set(last_pair "${bytes}")
      string(REGEX REPLACE "(${hex})" "0x\\1," pair_bytes "${bytes}")
      string(APPEND pairs
        "    {{${pair_bytes}}, \"${spelling}\", ${letter}, {${mark}, ${count}, {${weights}}}},\n")
    endif()
  endforeach()
  if(NOT expected EQUAL 256)
    message(FATAL_ERROR "${table}: a row for each byte 01-FF is needed")
  endif()
  file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
  foreach(part IN ITEMS folds accents pairs)
    file(WRITE ${output}_${part}.inc.new "// Generated from ${source}.\n${${part}}")
    file(COPY_FILE ${output}_${part}.inc.new ${output}_${part}.inc ONLY_IF_DIFFERENT)
    file(REMOVE ${output}_${part}.inc.new)
  endforeach()
endfunction()

# The tables of the locales whose rules part from those of their code
# page's test locale (letters made of two bytes: Czech "ch", Danish "aa"),
# each written by name_weight_fixture as platform/<locale>_name_weights.txt:
# each table's parts as generate_name_weights makes them, and one file that
# defines them all and lists them as {name, code page, rows, accents},
# the name in lower case as the portable build spells the user's locale.
# locales: LOCALE:CODEPAGE items.
function(generate_locale_weights output)
  set(definitions "")
  set(entries "")
  foreach(item IN LISTS ARGN)
    string(REPLACE ":" ";" item "${item}")
    list(GET item 0 locale)
    list(GET item 1 code_page)
    string(REPLACE "-" "_" ident "${locale}")
    string(TOLOWER "${locale}" lower)
    get_filename_component(folder ${output} DIRECTORY)
    generate_name_weights(${PROJECT_SOURCE_DIR}/platform/${locale}_name_weights.txt
      ${folder}/${ident}_name)
    string(APPEND definitions
      "namespace locale_${ident} {\n"
      "constexpr FoldRows kRows = {\n    \"\",\n#include \"${ident}_name_folds.inc\"\n};\n"
      "constexpr AccentRows kAccents = {\n    {},\n#include \"${ident}_name_accents.inc\"\n};\n"
      "constexpr AccentPair kPairs[] = {\n#include \"${ident}_name_pairs.inc\"\n    {},\n};\n"
      "}  // namespace locale_${ident}\n")
    string(APPEND entries
      "    {\"${lower}\", ${code_page}, &locale_${ident}::kRows,\n"
      "     accents(locale_${ident}::kAccents, locale_${ident}::kPairs)},\n")
  endforeach()
  file(WRITE ${output}.new "// Generated from platform/<locale>_name_weights.txt.\n${definitions}"
    "constexpr LocaleWeights kLocaleWeights[] = {\n${entries}};\n")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

# And a double-byte code page's record of the marks whose weight depends on
# the characters before them (platform/cp<N>_context_marks.txt, written by
# dbcs_name_fold_fixture): one initialiser per row, {first unit, last unit,
# unit, kind, weight}, in the record's order, which keeps each kind's rows
# together and in unit order.
function(generate_context_marks table output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^[^#]")
  set(literals "")
  set(hex4 "[0-9A-F][0-9A-F][0-9A-F][0-9A-F]")
  set(hex2 "[0-9A-F][0-9A-F]")
  set(kinds kAccent kRepeat kAfterLone kAfterOwn kAfterKana kAfterAs kDiacritic kBare)
  set(kind_place 0)
  foreach(row IN LISTS rows)
    if(row MATCHES "^accent (${hex4}) (${hex2})$")
      set(fields "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_1}, 0, kAccent, 0x${CMAKE_MATCH_2}")
    elseif(row MATCHES "^repeat (${hex4}) (${hex4}) (${hex2})$")
      set(fields "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, kRepeat, 0x${CMAKE_MATCH_3}")
    elseif(row MATCHES "^after (${hex4}) as (${hex4})$")
      set(fields "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, kAfterAs, 0")
    elseif(row MATCHES "^after (${hex4})(-(${hex4}))? (lone|own|kana)$")
      set(last "${CMAKE_MATCH_3}")
      if(last STREQUAL "")
        set(last "${CMAKE_MATCH_1}")
      endif()
      string(SUBSTRING "${CMAKE_MATCH_4}" 0 1 first_letter)
      string(TOUPPER "${first_letter}" first_letter)
      string(SUBSTRING "${CMAKE_MATCH_4}" 1 -1 rest)
      set(fields "0x${CMAKE_MATCH_1}, 0x${last}, 0, kAfter${first_letter}${rest}, 0")
    elseif(row MATCHES "^diacritic (${hex4}) (${hex4}) (${hex2})$")
      set(fields "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, kDiacritic, 0x${CMAKE_MATCH_3}")
    elseif(row MATCHES "^bare (${hex4})(-(${hex4}))?$")
      set(last "${CMAKE_MATCH_3}")
      if(last STREQUAL "")
        set(last "${CMAKE_MATCH_1}")
      endif()
      set(fields "0x${CMAKE_MATCH_1}, 0x${last}, 0, kBare, 0")
    else()
      message(FATAL_ERROR "${table}: not a row: ${row}")
    endif()
    # The library finds each kind's rows as one run, in the kinds' order.
    string(REGEX MATCH "k[A-Za-z]+" kind "${fields}")
    list(FIND kinds ${kind} place)
    if(place LESS kind_place)
      message(FATAL_ERROR "${table}: row out of order: ${row}")
    endif()
    set(kind_place ${place})
    string(APPEND literals "    {${fields}},\n")
  endforeach()
  file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
  file(WRITE ${output}.new "// Generated from ${source}.\n${literals}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

# The one table of the code pages' name tables, kCodePages, from the rows of
# INISECTIONS_CODE_PAGE_ROWS (NUMBER:NAMES:LOCALE): each row's tables made
# into C++ as the functions above make them, defined in a namespace of the
# code page, and one entry a code page, {number, fold rows, accents, unit
# folds, record of marks}, each part that does not apply empty. The
# double-byte code pages fold their ASCII bytes as 1252 does.
function(generate_name_tables output)
  get_filename_component(folder ${output} DIRECTORY)
  set(definitions "")
  set(entries "")
  foreach(row IN LISTS ARGN)
    string(REPLACE ":" ";" row "${row}")
    list(GET row 0 number)
    list(GET row 1 names)
    set(rows "&cp${number}::kRows")
    set(accents "{}")
    set(units "{}")
    set(context "nullptr")
    string(APPEND definitions "namespace cp${number} {\n")
    if(names STREQUAL "folds")
      generate_name_folds(${PROJECT_SOURCE_DIR}/platform/cp${number}_name_folds.txt
        ${folder}/cp${number}_name_folds.inc)
      string(APPEND definitions
        "constexpr FoldRows kRows = {\n    \"\",\n#include \"cp${number}_name_folds.inc\"\n};\n")
    elseif(names STREQUAL "weights")
      generate_name_weights(${PROJECT_SOURCE_DIR}/platform/cp${number}_name_weights.txt
        ${folder}/cp${number}_name)
      string(APPEND definitions
        "constexpr FoldRows kRows = {\n    \"\",\n#include \"cp${number}_name_folds.inc\"\n};\n"
        "constexpr AccentRows kAccents = {\n    {},\n#include \"cp${number}_name_accents.inc\"\n};\n"
        "constexpr AccentPair kPairs[] = {\n#include \"cp${number}_name_pairs.inc\"\n    {},\n};\n")
      set(accents "accents(cp${number}::kAccents, cp${number}::kPairs)")
    else()
      generate_unit_folds(${PROJECT_SOURCE_DIR}/platform/cp${number}_unit_folds.txt
        ${folder}/cp${number}_unit_folds.inc)
      generate_context_marks(${PROJECT_SOURCE_DIR}/platform/cp${number}_context_marks.txt
        ${folder}/cp${number}_context_marks.inc)
      string(APPEND definitions
        "constexpr UnitFold kUnits[] = {\n#include \"cp${number}_unit_folds.inc\"\n};\n"
        "constexpr ContextRow kContext[] = {\n#include \"cp${number}_context_marks.inc\"\n"
        "    {0, 0, 0, kContextEnd, 0},\n};\n")
      set(rows "&cp1252::kRows")
      set(units "unitFolds(cp${number}::kUnits)")
      set(context "cp${number}::kContext")
    endif()
    string(APPEND definitions "}  // namespace cp${number}\n")
    string(APPEND entries "    {${number}, ${rows}, ${accents}, ${units}, ${context}},\n")
  endforeach()
  file(WRITE ${output}.new "// Generated by cmake/name_folds.cmake from INISECTIONS_CODE_PAGE_ROWS.\n"
    "${definitions}\nconstexpr CodePageNames kCodePages[] = {\n${entries}};\n")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
