# Writes the service worker beside the build: its version made from the contents of the files it
# keeps, so every change to the game is a new worker, and each file's SHA-256, so that it keeps
# only this build's files. Run as: cmake -DDIST=... -DTEMPLATE=... -P
set(hash_input "")
set(files_js "{")
foreach(f index.html housecoat.js housecoat.wasm housecoat.data manifest.webmanifest icons/icon-192.png
    icons/icon-512.png icons/icon-maskable-512.png)
  file(SHA256 "${DIST}/${f}" h)
  string(APPEND hash_input "${h}")
  string(APPEND files_js "\n  '${f}': '${h}',")
endforeach()
string(APPEND files_js "\n}")
string(SHA256 version "${hash_input}")
string(SUBSTRING "${version}" 0 16 HC_WEB_VERSION)
set(HC_WEB_FILES "${files_js}")
configure_file("${TEMPLATE}" "${DIST}/sw.js" @ONLY)
