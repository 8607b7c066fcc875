#!/usr/bin/env bash
# Installs the browser-side packages with npm into node_modules/ (not in git) and copies the files the pages load into
# files/vendor/ (not in git). Quick when nothing changed: a stamp holds the digest of package.json and of this script.
set -euo pipefail
cd "$(dirname "$0")/.."

stamp=files/vendor/.stamp
digest=$(cat package.json "$0" | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$digest" ] && [ -d node_modules/playwright-core ]; then
    exit 0
fi

echo "setup: instalando os pacotes do navegador (npm)..."
npm install --no-audit --no-fund --loglevel=error >/dev/null

m=node_modules
v=files/vendor
rm -rf "$v"
mkdir -p "$v"/{jquery,bootstrap,font-awesome,select2,bootstrap-datepicker,inputmask,htmx,pdfjs}
cp "$m"/jquery/dist/jquery.min.js "$v"/jquery/
cp -r "$m"/bootstrap/dist/{css,fonts,js} "$v"/bootstrap/
cp -r "$m"/font-awesome/{css,fonts} "$v"/font-awesome/
cp -r "$m"/select2/dist/{css,js} "$v"/select2/
cp -r "$m"/bootstrap-datepicker/dist/{css,js,locales} "$v"/bootstrap-datepicker/
cp "$m"/inputmask/dist/jquery.inputmask.min.js "$v"/inputmask/
cp "$m"/htmx.org/dist/htmx.min.js "$v"/htmx/
cp -r "$m"/pdfjs-dist/{build,web} "$v"/pdfjs/
# Source maps are the libraries' readable sources, megabytes each, that no page loads: none is served.
find "$v" -name '*.map' -delete
echo "$digest" >"$stamp"
