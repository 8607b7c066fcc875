#!/usr/bin/env bash
# The commands as a newcomer meets them, with no database: help, refusals, and what serve says and refuses at start.   Usage: comandos.sh QUORINAX
set -uo pipefail
qx=$1
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
# The cluster of a test run must not leak into the commands' own defaults.
unset PGHOST PGPORT PGDATABASE PGUSER PGPASSWORD PGSCHEMA
falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }
contem() { grep -qF -- "$2" "$1" || falha "$3: esperado \"$2\" em $(cat "$1")"; }

# --- help and unknown commands
"$qx" --help >"$tmp/out" 2>"$tmp/err" || falha "--help terminou com $?"
contem "$tmp/out" "uso: quorinax" "--help escreve na saída padrão"
[ -s "$tmp/err" ] && falha "--help escreveu no erro: $(cat "$tmp/err")"
"$qx" servir >"$tmp/out" 2>"$tmp/err" && falha "um comando desconhecido terminou com 0"
contem "$tmp/err" "comando desconhecido: servir" "o comando desconhecido é nomeado"

# --- report: its help, and validar says what is wrong on standard output and fails
"$qx" report --help >"$tmp/out" 2>"$tmp/err" || falha "report --help terminou com $?"
contem "$tmp/out" "importar ARQUIVO --documento D --pasta P --nome N" "report --help mostra as ações"
contem "$tmp/out" "RptContraCheque — idModeloReciboPag" "report --help mostra os documentos e o que escolhe o modelo"
# A shipped template fits its document, named in any case.
"$qx" report validar "$(dirname "$0")/../../reports/RptContraChequeVertical.json" --documento rptcontrachequevertical \
    >"$tmp/out" 2>"$tmp/err" || falha "report validar de um modelo distribuído terminou com $?: $(cat "$tmp/out" "$tmp/err")"
contem "$tmp/out" "O modelo serve ao documento RptContraChequeVertical — idModeloReciboPag." "report validar nomeia o documento"
"$qx" report apagar >"$tmp/out" 2>"$tmp/err" && falha "report com ação desconhecida terminou com 0"
contem "$tmp/err" "ação desconhecida: apagar" "a ação desconhecida é nomeada"
echo '{}' >"$tmp/modelo.json"
"$qx" report validar "$tmp/modelo.json" --documento NENHUM >"$tmp/out" 2>"$tmp/err" &&
    falha "report validar de documento sem dados terminou com 0"
[ "$(wc -l <"$tmp/out")" = 1 ] || falha "report validar: uma linha por divergência, veio $(cat "$tmp/out")"
"$qx" report dicionario >"$tmp/out" 2>"$tmp/err" || falha "report dicionario terminou com $?: $(cat "$tmp/err")"
contem "$tmp/out" "# Tabelas" "o dicionário lista as tabelas"

# --- db config refuses to write an empty connection, or one it cannot check: the user may be a superuser
cfg="$tmp/cfg/WebConfig.ini"
mkdir -p "$tmp/cfg"
printf '[antigo]\nservidor=velho\nporta=1\ndebug=PC\n\n[web]\nurlBase=https://rh.example/\nendereco=127.0.0.1\n' >"$cfg"
cp "$cfg" "$tmp/original"
"$qx" db config --config "$cfg" >"$tmp/out" 2>"$tmp/err" && falha "db config sem PGHOST terminou com 0"
contem "$tmp/err" "PGHOST" "db config sem conexão diz o que falta"
cmp -s "$cfg" "$tmp/original" || falha "db config recusado alterou o arquivo"
PGHOST=127.0.0.1 PGPORT=1 PGDATABASE=rh PGUSER=postgres PGPASSWORD=x "$qx" db config --config "$cfg" >/dev/null \
    2>"$tmp/err" && falha "db config com o banco fora do ar terminou com 0"
contem "$tmp/err" "Não foi possível conectar ao banco para conferir o usuário postgres" \
    "db config com o banco fora do ar diz por que recusa"
contem "$tmp/err" "não foi alterado" "db config com o banco fora do ar diz que o arquivo ficou"
cmp -s "$cfg" "$tmp/original" || falha "db config com o banco fora do ar alterou o arquivo"

# --- serve: starts and says what it listens on
printf '[rh]\nservidor=127.0.0.1\nporta=1\nusuario=portal\n\n[web]\nendereco=127.0.0.1\n' >"$cfg"
porta_ouvida() { sed -n 's/.*ouvindo na porta \([0-9]*\).*/\1/p' "$1"; }
# The server writing to file $1 as process $2: the port it listens on, once it says so; nothing if it ends first.
esperar_porta() {
    while kill -0 "$2" 2>/dev/null && [ -z "$(porta_ouvida "$1")" ]; do sleep 0.1; done
    porta_ouvida "$1"
}
"$qx" serve --help >"$tmp/out" 2>"$tmp/err" || falha "serve --help terminou com $?"
contem "$tmp/out" "uso: quorinax serve" "serve --help escreve na saída padrão"
"$qx" serve --config "$cfg" --port 0 >"$tmp/serve1.out" 2>"$tmp/serve1.err" &
pids+=($!)
porta=$(esperar_porta "$tmp/serve1.out" $!)
if [ -z "$porta" ]; then
    falha "serve não abriu a porta: $(cat "$tmp/serve1.err")"
else
    # The database of the file is unreachable: the console and DEBUG.log say so, with the database's reason.
    contem "$tmp/serve1.err" "Falha tentando conectar-se ao banco de dados" "o console diz que o banco falhou"
    contem "$tmp/cfg/DEBUG.log" "Falha tentando conectar-se ao banco de dados" "o log diz que o banco falhou"
    [ "$(grep -c "conectar-se" "$tmp/serve1.err")" = 1 ] || falha "mais de uma linha no console sobre o banco"
    # Only on loopback: the one socket listening on the port is 127.0.0.1's. ss asks the kernel for it (sock_diag);
    # reading /proc/net/tcp instead skips lines while other programs' connections come and go.
    ouvintes=$(ss -Hltn "sport = :$porta" | awk '{print $4}')
    [ "$ouvintes" = "127.0.0.1:$porta" ] || falha "serve não ouve só em 127.0.0.1: ${ouvintes:-nenhum socket ouvindo}"

    # A second server on the same port fails at once, and says why.
    "$qx" serve --config "$cfg" --port "$porta" >"$tmp/serve2.out" 2>"$tmp/serve2.err" &
    segundo=$!
    pids+=($segundo)
    if [ -n "$(esperar_porta "$tmp/serve2.out" $segundo)" ]; then
        falha "o segundo serve abriu a porta $porta"
        kill "$segundo"
    fi
    wait "$segundo"
    rc=$?
    [ "$rc" != 0 ] || falha "o segundo serve na porta $porta terminou com 0"
    contem "$tmp/serve2.err" "a porta já está em uso" "o segundo serve diz por que não abriu a porta"

    # scripts/demo on a busy port, named by its option or its variable, stops before any stage: nothing built, no
    # database started.
    demo="$(dirname "$0")/../../scripts/demo"
    for forma in opcao variavel; do
        if [ "$forma" = opcao ]; then
            "$demo" --port "$porta" >"$tmp/demo.out" 2>"$tmp/demo.err"
        else
            QX_DEMO_PORT=$porta "$demo" >"$tmp/demo.out" 2>"$tmp/demo.err"
        fi
        rc=$?
        [ "$rc" = 1 ] || falha "scripts/demo ($forma) na porta ocupada terminou com $rc"
        contem "$tmp/demo.err" "demo: a porta $porta já está em uso" "scripts/demo ($forma) diz que a porta está em uso"
        [ -s "$tmp/demo.out" ] && falha "scripts/demo ($forma) começou antes de ver a porta: $(cat "$tmp/demo.out")"
    done
fi

# --- serve without a connection file says so
"$qx" serve --config "$tmp/vazio/WebConfig.ini" --port 0 >"$tmp/serve3.out" 2>"$tmp/serve3.err" &
pids+=($!)
[ -n "$(esperar_porta "$tmp/serve3.out" $!)" ] || falha "serve sem arquivo de conexão não abriu a porta"
contem "$tmp/serve3.err" "arquivo de conexão $tmp/vazio/WebConfig.ini não encontrado" "serve diz que falta o arquivo"

[ "$falhas" = 0 ] && echo "ok" || exit 1
