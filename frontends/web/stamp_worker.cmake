# Writes the page's service worker (sw.js) from sw.js.in: the list of the page's files, and a
# cache name made from their digest, so that every change to the page is a new cache.
# cmake -DPAGE_DIR=... -DTEMPLATE=sw.js.in -DFILES=index.html,page.js,... -P stamp_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(all "")
set(listed "")
foreach(file ${FILES})
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND all "${file} ${digest}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${file}'")
endforeach()
string(SHA256 ZOL_PAGE_DIGEST "${all}")
string(SUBSTRING ${ZOL_PAGE_DIGEST} 0 16 ZOL_PAGE_DIGEST)
set(ZOL_PAGE_FILES ${listed})
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
