# Writes into the built game database the name of the content it holds, as the web API server
# names content (`hearthward-server digest`): a server holding exactly this content takes a new
# installation's first request as up to date.
# Usage: cmake -DDATABASE=FILE -DSERVER=PROGRAM -DSQLITE3=PROGRAM -P StampContent.cmake
execute_process(COMMAND "${SERVER}" digest "${DATABASE}"
                OUTPUT_VARIABLE token ERROR_VARIABLE why RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT token MATCHES "^content-[0-9a-f]+$")
  message(FATAL_ERROR "cannot name the shipped content (${status}): ${why}")
endif()
execute_process(COMMAND "${SQLITE3}" -bail "${DATABASE}"
                "CREATE TABLE content_stamp (token TEXT NOT NULL); INSERT INTO content_stamp (token) VALUES ('${token}');"
                RESULT_VARIABLE status ERROR_VARIABLE why)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot stamp the shipped database: ${why}")
endif()
